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

// Stands in for WebKit's message handler under the channel script.
const recordingMessageHandler = `
  window.__posts = [];
  window.webkit = { messageHandlers: { ipc: { postMessage(text) { window.__posts.push(text); } } } };
`;

export class BridgePage {
  constructor(page) {
    this.page = page;
  }

  // prelude: 'ipc' (a recording window.ipc), 'webkit' (the real channel script over a
  // recording WebKit handler) or 'none' (a page outside the desktop host).
  static async open(context, { prelude = 'ipc', path: startPath = '/login' } = {}) {
    const page = await context.newPage();
    await page.route(`${ORIGIN}/**`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>t</title>' }),
    );
    if (prelude === 'ipc') await page.addInitScript(recordingIpc);
    if (prelude === 'webkit') {
      await page.addInitScript(recordingMessageHandler);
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
