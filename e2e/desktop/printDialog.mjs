// The GTK print dialog of the desktop program under the test's X server, found by its title
// and answered from the keyboard through xdotool, as a cashier would.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

import { waitFor } from './vesk-desktop.mjs';

const execFileAsync = promisify(execFile);
// xdotool waits for the X server (--sync waits for the focus to move): bounded, so a dialog that
// vanishes fails the test instead of hanging it.
const run = (command, args) => execFileAsync(command, args, { timeout: 20000 });

// The id of the shown window titled exactly `title`, or null.
export async function shownDialog(title) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]);
    return stdout.trim().split('\n')[0] || null;
  } catch {
    return null; // xdotool exits non-zero when nothing matches
  }
}

export function waitForDialog(title) {
  return waitFor(`the "${title}" dialog`, () => shownDialog(title), 60000);
}

// Selects the first printer of the list and presses Enter (the dialog's Print button). The
// list fills in as the print backends report, so a press that found no printer yet is repeated
// while the dialog is still there.
export async function printToFirstPrinter(title) {
  for (let attempt = 1; ; attempt += 1) {
    const id = await shownDialog(title);
    if (!id) return;
    await run('xdotool', ['windowfocus', '--sync', id, 'key', 'Down', 'Return']);
    try {
      await waitFor(
        `the "${title}" dialog to close`,
        async () => !(await shownDialog(title)),
        5000,
      );
      return;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

// Takes a picture of the screen (the dialog over the window).
export function screenshotScreen(file) {
  return run('import', ['-window', 'root', file]);
}
