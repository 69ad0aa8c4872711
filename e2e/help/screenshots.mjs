// Captures the help centre (each language, and a search) and the about page in both store
// layouts, the desktop one as the desktop program shows it.
// Usage: node e2e/help/screenshots.mjs [folder]   (default: a new folder under the system's
// temporary folder; binaries from $VESK_BIN_DIR, default out/)
import { mkdirSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { AboutScreen, HelpCenterScreen, signInToNewStore } from './screens.mjs';

// Buttons change colour over 150 ms; a picture taken sooner shows them half-way.
const TRANSITION_MS = 300;

const outDir = process.argv[2] || mkdtempSync(path.join(os.tmpdir(), 'vesk-help-screens-'));
mkdirSync(outDir, { recursive: true });

async function capture(browser, stack, theme) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  if (theme === 'csharp') await page.addInitScript(() => (window.isVeskDesktop = true));
  await signInToNewStore(page, stack, theme);
  const shot = async (name) => {
    await page.waitForTimeout(TRANSITION_MS);
    await page.screenshot({ path: path.join(outDir, `${name}-${theme}.png`) });
  };

  const help = new HelpCenterScreen(page);
  await help.open();
  await help.title('bn').waitFor();
  await shot('help-bn');
  await help.chooseLanguage('en');
  await shot('help-en');
  await help.search.fill('f5');
  await shot('help-search-en');
  await help.chooseLanguage('hi');
  await help.search.fill('');
  await page.getByRole('button', { name: 'कीबोर्ड शॉर्टकट सूची' }).click();
  await shot('help-hi');

  await new AboutScreen(page).open();
  await shot('about');
  await page.getByRole('main').evaluate((main) => main.scrollTo(0, main.scrollHeight));
  await shot('about-end');
  await context.close();
}

const stack = await startStack({ seedDemo: 0 });
const browser = await launchBrowser();
try {
  for (const theme of ['csharp', 'web']) await capture(browser, stack, theme);
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await stack.close();
}
