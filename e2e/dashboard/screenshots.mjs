// Captures the store dashboard of the demo store in both store layouts, the desktop one as the
// desktop program shows it.
// Usage: node e2e/dashboard/screenshots.mjs [folder]   (default: a new folder under the system's
// temporary folder; binaries from $VESK_BIN_DIR, default out/)
import { mkdirSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { DashboardScreen } from './DashboardScreen.mjs';

// Links change colour over 150 ms; a picture taken sooner shows them half-way.
const TRANSITION_MS = 300;

const outDir = process.argv[2] || mkdtempSync(path.join(os.tmpdir(), 'vesk-dashboard-screens-'));
mkdirSync(outDir, { recursive: true });

async function capture(browser, stack, theme) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript((id) => localStorage.setItem('vesk_theme', id), theme);
  if (theme === 'csharp') await page.addInitScript(() => (window.isVeskDesktop = true));
  await new PosCounterPage(page, stack.serveUrl).signIn(stack.demo);
  const dashboard = new DashboardScreen(page, stack.serveUrl);
  await dashboard.open();
  await page.waitForFunction(() => localStorage.getItem('vesk_store_dashboard_metrics'));
  await page.waitForTimeout(TRANSITION_MS);
  await page.screenshot({ path: path.join(outDir, `dashboard-${theme}.png`) });
  await context.close();
}

const stack = await startStack({ seedDemo: 40 });
const browser = await launchBrowser();
try {
  for (const theme of ['csharp', 'web']) await capture(browser, stack, theme);
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await stack.close();
}
