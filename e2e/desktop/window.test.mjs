// The real desktop program under X: window, state file, IPC from the page, second instance,
// start-up failure and crash safety. The program always uses port 7890, so these tests run
// one at a time and are skipped when another process holds the port.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, realpathSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import {
  DEFAULT_STATE_TEXT,
  DesktopHome,
  PORT,
  RUN_COMMANDS,
  WINDOW_TITLE,
  parseWholeRecord,
  hasSystemFrame,
  holdXConnection,
  reasonToSkip,
  screenshotWindow,
  startPageServer,
  startVesk,
  stopVesk,
  viewableWindowOf,
  waitFor,
  waitForWindow,
  windowClass,
  windowIconSize,
  windowTitle,
} from './vesk-desktop.mjs';
import { binDir } from '../support/stack.mjs';

const skip = (await reasonToSkip()) ?? false;

// The keys of the desktop entry the vesk package installs.
const desktopEntry = Object.fromEntries(
  readFileSync(new URL('../../packaging/vesk.desktop', import.meta.url), 'utf8')
    .split('\n')
    .filter((line) => line.includes('='))
    .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
);

// A page whose script does `body` (script text), then reports that it runs.
const scriptedPage = (body) => `<!doctype html><title>scripted</title><script>
  ${body}
  fetch('/__loaded');
</script>`;

async function withVesk(home, test, env) {
  const vesk = startVesk(home, env);
  try {
    return await test(vesk);
  } finally {
    await stopVesk(vesk);
  }
}

describe('desktop window', { skip, concurrency: 1 }, () => {
  let releaseX;
  before(() => (releaseX = holdXConnection()));
  after(() => releaseX());

  it('opens on the sign-in page of its own server and writes the default state', async () => {
    const home = new DesktopHome();
    try {
      await withVesk(home, async (vesk) => {
        const id = await waitForWindow(vesk);
        assert.equal(await windowTitle(id), WINDOW_TITLE);
        assert.deepEqual(await windowIconSize(id), [256, 256]);
        // Launchers group the window under the installed entry (vesk.desktop) by its instance
        // name or by StartupWMClass, so one icon shows for it.
        assert.deepEqual(await windowClass(id), ['vesk', desktopEntry.StartupWMClass]);
        assert.equal(await hasSystemFrame(id), false, 'the sign-in page runs frameless');
        const signIn = await fetch(`http://127.0.0.1:${PORT}/login`);
        assert.equal(signIn.status, 200);
        assert.equal(home.readState(), DEFAULT_STATE_TEXT);
        assert.ok(existsSync(path.join(home.dataDir, 'WebView2Data')));
        if (process.env.VESK_SCREENSHOT) await screenshotWindow(id, process.env.VESK_SCREENSHOT);
      });
    } finally {
      await home.remove();
    }
  });

  it('stays hidden until its first page has loaded', async () => {
    const home = new DesktopHome();
    const pages = await startPageServer(scriptedPage(''), { hold: true });
    try {
      await withVesk(home, async (vesk) => {
        await pages.pageRequested();
        assert.equal(await viewableWindowOf(vesk.pid), null, 'shown while its page was loading');
        pages.release();
        const shown = await waitFor('the window', async () => {
          const id = await viewableWindowOf(vesk.pid);
          return id ? { id, pagesServed: pages.pagesServed() } : null;
        });
        assert.equal(shown.pagesServed, 1, 'the window was visible before its page arrived');
      });
    } finally {
      await pages.close();
      await home.remove();
    }
  });

  it('saves theme and restored size on a close from the page, then exits with 0', async () => {
    const home = new DesktopHome();
    home.writeState('{"theme":"csharp","width":1000,"height":700,"maximized":false,"old":1}');
    const pages = await startPageServer(scriptedPage(RUN_COMMANDS));
    try {
      const loaded = pages.nextLoad();
      const vesk = startVesk(home);
      // Closed once shown, so the geometry comes from a window at its restored size.
      await waitForWindow(vesk);
      await loaded;
      pages.runInPage(`window.veskDesktop.notifyThemeChange('web');
        history.pushState({}, '', '/store/pos');
        window.veskDesktop.close();`);
      const exit = await Promise.race([
        vesk.exited,
        new Promise((r) => setTimeout(() => r({ timedOut: true }), 90000)),
      ]);
      if (exit.timedOut) await stopVesk(vesk, 'SIGKILL');
      assert.deepEqual(exit, { code: 0, signal: null }, vesk.output());
      assert.equal(
        home.readState(),
        '{"theme":"web","width":1000.0,"height":700.0,"maximized":false}',
      );
    } finally {
      await pages.close();
      await home.remove();
    }
  });

  it('adds and removes its login entry when the page asks, and answers the page', async () => {
    const home = new DesktopHome();
    const answers = [];
    const pages = await startPageServer(scriptedPage(RUN_COMMANDS), {
      pageFor: (url) => {
        if (url.startsWith('/__answer?'))
          answers.push(JSON.parse(decodeURIComponent(url.slice(10))));
        return null;
      },
    });
    const ask = async (argument) => {
      const count = answers.length;
      pages.runInPage(`window.veskDesktop.autostart(${argument}).then((answer) =>
        fetch('/__answer?' + encodeURIComponent(JSON.stringify(answer))))`);
      await waitFor('the host’s answer', () => answers.length > count, 30000);
      return answers[count];
    };
    const entry = path.join(home.root, 'config', 'autostart', 'vesk.desktop');
    try {
      await withVesk(home, async (vesk) => {
        const loaded = pages.nextLoad();
        await waitForWindow(vesk);
        await loaded;
        assert.deepEqual(await ask(''), { enabled: false });
        assert.deepEqual(await ask('true'), { enabled: true });
        // XDG_CONFIG_HOME of the home decides the place; the entry runs this very program.
        const text = readFileSync(entry, 'utf8');
        assert.match(text, /^\[Desktop Entry\]\nType=Application\n/);
        assert.ok(
          text.includes(`\nExec=${realpathSync(path.join(binDir, 'vesk'))}\n`),
          `the entry runs another program:\n${text}`,
        );
        execFileSync('desktop-file-validate', [entry]); // throws with the complaints
        assert.deepEqual(await ask(''), { enabled: true });
        assert.deepEqual(await ask('false'), { enabled: false });
        assert.equal(existsSync(entry), false);
        assert.equal(vesk.exitCode, null, vesk.output());
      });
    } finally {
      await pages.close();
      await home.remove();
    }
  });

  it('shows the system frame for the web theme once the page leaves sign-in', async () => {
    const home = new DesktopHome();
    home.writeState('{"theme":"web","width":1100.0,"height":700.0,"maximized":false}');
    const pages = await startPageServer(scriptedPage(RUN_COMMANDS));
    try {
      await withVesk(home, async (vesk) => {
        const loaded = pages.nextLoad();
        const id = await waitForWindow(vesk);
        await loaded;
        assert.equal(await hasSystemFrame(id), false, 'frameless on /login');
        pages.runInPage("history.pushState({}, '', '/store/pos?tab=1')");
        await waitFor('the system frame', () => hasSystemFrame(id), 30000);
        pages.runInPage("history.pushState({}, '', '/LOGIN?next=1')");
        await waitFor('a frameless window', async () => !(await hasSystemFrame(id)), 30000);
      });
    } finally {
      await pages.close();
      await home.remove();
    }
  });

  it('ignores messages from frames of other origins inside its page', async () => {
    const home = new DesktopHome();
    // The same server answers as localhost too: a different origin for the frame.
    const frame = `<script>
      const close = JSON.stringify({ action: 'close', payload: null });
      try { window.webkit.messageHandlers.ipc.postMessage(close); } catch {}
      try { window.ipc.postMessage(close); } catch {}
      try { parent.ipc.postMessage(close); } catch {}
      fetch('http://127.0.0.1:${PORT}/__loaded', { mode: 'no-cors' });
    </script>`;
    const pages = await startPageServer(
      `<!doctype html><script>${RUN_COMMANDS}
        const f = document.createElement('iframe');
        f.src = 'http://localhost:${PORT}/frame';
        document.documentElement.appendChild(f);
      </script>`,
      { pageFor: (url) => (url.startsWith('/frame') ? frame : null) },
    );
    const framePosted = pages.nextLoad();
    try {
      await withVesk(home, async (vesk) => {
        await waitForWindow(vesk);
        await framePosted;
        // The host handles messages in arrival order: once a later message of the page has
        // been handled (its theme saved), a close from the frame would have ended the program.
        pages.runInPage("window.veskDesktop.notifyThemeChange('frame-checked')");
        await waitFor('the page message after the frame', () =>
          home.readState().includes('"frame-checked"'),
        );
        assert.equal(vesk.exitCode, null, 'a foreign frame closed the window');
        pages.runInPage('window.veskDesktop.close()');
        assert.deepEqual(await vesk.exited, { code: 0, signal: null });
      });
    } finally {
      await pages.close();
      await home.remove();
    }
  });

  it('opens a second instance on the first instance’s server', async () => {
    const first = new DesktopHome();
    const second = new DesktopHome();
    try {
      await withVesk(first, async (firstVesk) => {
        await waitForWindow(firstVesk);
        await withVesk(second, async (secondVesk) => {
          await waitForWindow(secondVesk);
          assert.equal(secondVesk.exitCode, null, secondVesk.output());
          assert.equal(firstVesk.exitCode, null, firstVesk.output());
          assert.equal(second.readState(), DEFAULT_STATE_TEXT);
          assert.equal((await fetch(`http://127.0.0.1:${PORT}/login`)).status, 200);
        });
      });
    } finally {
      await first.remove();
      await second.remove();
    }
  });

  it('reports a window it cannot create on standard error and exits non-zero', async () => {
    const home = new DesktopHome();
    try {
      const vesk = startVesk(home, { DISPLAY: '', WAYLAND_DISPLAY: '' });
      const { code } = await vesk.exited;
      assert.notEqual(code, 0);
      assert.match(vesk.output(), /^Failed to create desktop window: \S/m);
    } finally {
      await home.remove();
    }
  });

  // Each round is a fresh process, so the rounds are bounded by a time budget too.
  it('always leaves a whole state file when killed during theme saves', async (t) => {
    const budgetMs = Number(process.env.VESK_FAULT_BUDGET_MS || 45000);
    const home = new DesktopHome();
    const pages = await startPageServer(
      scriptedPage(`let n = 0;
        (function hammer() {
          for (let k = 0; k < 10; k++)
            window.veskDesktop.notifyThemeChange('theme-' + n++ + '-' + 'x'.repeat(20000));
          setTimeout(hammer, 0);
        })();`),
    );
    const started = Date.now();
    let rounds = 0;
    try {
      while (rounds < 100 && (rounds === 0 || Date.now() - started < budgetMs)) {
        const vesk = startVesk(home);
        await Promise.race([pages.nextLoad(), vesk.exited]);
        // Wall-clock on purpose: the kill must land at a random moment of the saves.
        await new Promise((r) => setTimeout(r, Math.random() * 300));
        await stopVesk(vesk, 'SIGKILL');
        const record = parseWholeRecord(home.readState());
        assert.match(record.theme, /^(csharp|theme-\d+-x{20000})$/, `round ${rounds}`);
        rounds += 1;
      }
      t.diagnostic(`${rounds} SIGKILL rounds of the real vesk`);
    } finally {
      await pages.close();
      await home.remove();
    }
  });
});
