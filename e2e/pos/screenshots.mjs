// Captures the counter's screens in both store layouts into docs/screenshots/pos-*.png:
// a full cart, the payment dialog for each method, and the shortcuts dialog.
// Usage: node e2e/pos/screenshots.mjs   (binaries from $VESK_BIN_DIR, default out/)
import path from 'node:path';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { PosCounterPage } from './PosCounterPage.mjs';

const outDir = path.resolve(import.meta.dirname, '../../docs/screenshots');
const METHODS = [
  ['cash', '💵 Cash [1]'],
  ['upi', '📱 UPI QR [2]'],
  ['card', '💳 Card [3]'],
  ['due', '📝 Credit/Due [4]'],
];

async function fillCart(page, counter) {
  for (const index of [0, 1, 2, 3, 2, 5, 7, 7, 7])
    await page.getByTestId('product-tile').nth(index).click();
  await counter.customerPhone.fill('98765');
  await page.getByRole('option').first().click();
  await page.getByLabel('Bill Discount:').fill('5');
  await page.getByRole('button', { name: '%' }).click();
  await counter.search.fill('rice');
  await counter.search.press('ArrowRight');
}

async function capture(browser, serveUrl, demo, theme) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript((id) => localStorage.setItem('vesk_theme', id), theme);
  const counter = new PosCounterPage(page, serveUrl);
  await counter.signIn(demo);
  await page.getByTestId('product-tile').first().waitFor();
  await fillCart(page, counter);
  const shot = (name) => page.screenshot({ path: path.join(outDir, `pos-${name}-${theme}.png`) });
  await shot('counter');

  await counter.press('F9');
  for (const [name, label] of METHODS) {
    await counter.paymentDialog.getByRole('button', { name: label }).click();
    if (name === 'cash') await counter.cashInput.fill('2000');
    if (name === 'upi')
      await counter.paymentDialog.getByRole('img', { name: 'Scan UPI QR' }).waitFor();
    await shot(`payment-${name}`);
  }
  await counter.press('Escape');
  await counter.press('F1');
  await counter.shortcutsDialog.waitFor();
  await shot('shortcuts');
  await context.close();
}

const stack = await startStack({ seedDemo: 60 });
const browser = await launchBrowser();
try {
  for (const theme of ['csharp', 'web']) await capture(browser, stack.serveUrl, stack.demo, theme);
} finally {
  await browser.close();
  await stack.close();
}
