// Captures every console page and dialog into docs/screenshots/console-*.png against a real
// vesk-cloud with the demo platform.
// Usage: node e2e/console/screenshots.mjs   (binaries from $VESK_BIN_DIR, default out/)
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { captureConsoleScreens } from './captureScreens.mjs';

const outDir = path.resolve(import.meta.dirname, '../../docs/screenshots');
const stack = await startStack({ seedDemo: 60 });
const browser = await launchBrowser();
try {
  await captureConsoleScreens({
    browser,
    serveUrl: stack.serveUrl,
    operator: stack.admin,
    storeUser: stack.demo,
    outDir,
  });
} finally {
  await browser.close();
  await stack.close();
}
