// A Chromium page on a made-up origin with the desktop's page scripts injected at document
// start, exactly as the host does; the page's traffic never leaves the browser.
import { readFileSync } from 'node:fs';
import path from 'node:path';

const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const bridgeSource = readFileSync(path.join(repoRoot, 'src/main/bridge.js'), 'utf8');
export const ipcChannelSource = readFileSync(
  path.join(repoRoot, 'src/main/platform/gtk_webkit_ipc.js'),
  'utf8',
);

export const ORIGIN = 'http://vesk-bridge.test';

// Records what reaches window.ipc.postMessage in window.__posts.
const recordingIpc = `
  window.__posts = [];
  window.ipc = { postMessage: (text) => window.__posts.push(text) };
`;

// Stands in for the host's relay in its isolated world, which listens on the document.
const recordingRelay = `
  window.__posts = [];
  document.addEventListener('vesk-host-ipc', (event) => window.__posts.push(event.detail), true);
`;

export class BridgePage {
  constructor(page) {
    this.page = page;
  }

  // prelude: 'ipc' (a recording window.ipc), 'webkit' (the real channel script over a
  // recording relay) or 'none' (a page outside the desktop host).
  static async open(context, { prelude = 'ipc', path: startPath = '/login' } = {}) {
    const page = await context.newPage();
    await page.route(`${ORIGIN}/**`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>t</title>' }),
    );
    if (prelude === 'ipc') await page.addInitScript(recordingIpc);
    if (prelude === 'webkit') {
      await page.addInitScript(recordingRelay);
      await page.addInitScript(ipcChannelSource);
    }
    await page.addInitScript(bridgeSource);
    await page.goto(`${ORIGIN}${startPath}`);
    return new BridgePage(page);
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  // The messages posted so far, parsed, and forgets them.
  async takePosts() {
    const texts = await this.page.evaluate(() => window.__posts.splice(0));
    return texts.map((text) => JSON.parse(text));
  }

  // Runs the bridge source again in the live document, as a second injection would.
  injectBridgeAgain() {
    return this.page.evaluate(bridgeSource);
  }
}
