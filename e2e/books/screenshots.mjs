// Captures the sales register, the customer book and the cash drawer with the demo store's data,
// and each of their dialogs, in both store layouts (the desktop one as the desktop program shows
// it). The register also shows a sale still waiting on the terminal ("Pending Sync").
// Usage: node e2e/books/screenshots.mjs [folder]   (default: a new folder under the system's
// temporary folder; binaries from $VESK_BIN_DIR, default out/)
import { mkdirSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { CashDrawerPage } from './CashDrawerPage.mjs';
import { CustomerBookPage } from './CustomerBookPage.mjs';
import { SalesRegisterPage } from './SalesRegisterPage.mjs';

// Buttons change colour over 150 ms; a picture taken sooner shows them half-way.
const TRANSITION_MS = 300;

const outDir = process.argv[2] || mkdtempSync(path.join(os.tmpdir(), 'vesk-books-screens-'));
mkdirSync(outDir, { recursive: true });

// A cash sale made at the counter while the cloud is stopped: it waits on the terminal.
async function pendingSale(stack, counter) {
  await stack.stopCloud();
  try {
    await counter.open();
    for (let tries = 0; (await counter.cartLines.count()) === 0 && tries < 20; tries += 1) {
      await counter.scan('8900000000296');
      await counter.page.waitForTimeout(500);
    }
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    await counter.closeReceipt();
  } finally {
    await stack.startCloud();
  }
}

async function capture(browser, stack, theme, payer) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.route('https://wa.me/**', (route) => route.fulfill({ body: 'chat' }));
  const page = await context.newPage();
  await page.addInitScript((id) => localStorage.setItem('vesk_theme', id), theme);
  if (theme === 'csharp') await page.addInitScript(() => (window.isVeskDesktop = true));
  const shot = async (name) => {
    await page.waitForTimeout(TRANSITION_MS);
    await page.screenshot({ path: path.join(outDir, `${name}-${theme}.png`) });
  };
  const counter = new PosCounterPage(page, stack.serveUrl);
  await counter.signIn(stack.demo);
  await pendingSale(stack, counter);

  const register = new SalesRegisterPage(page, stack.serveUrl);
  await register.open();
  await register.table.getByText('Pending Sync').waitFor();
  await register.table.getByText('#INV-DEMO-900034').waitFor();
  await shot('sales-register');
  await register.status.selectOption('Has Pending Due');
  await register.table.getByText('#INV-DEMO-900034').waitFor({ state: 'detached' });
  await shot('sales-register-due');
  await register.row('INV-DEMO-900028').getByRole('button', { name: 'Reprint' }).click();
  await register.receiptDialog.waitFor();
  await shot('sales-reprint');
  await page.keyboard.press('Escape');

  const book = new CustomerBookPage(page, stack.serveUrl);
  await book.open('dues');
  await book.row('Asha Verma').waitFor();
  await shot('customer-book');
  await book.row('Asha Verma').getByRole('button', { name: 'Collect Due' }).click();
  await book.collectDialog.waitFor();
  await shot('customer-collect-due');
  await book.collectDialog.getByRole('button', { name: 'Cancel' }).click();
  await book.openLedger('Asha Verma');
  await shot('customer-ledger');
  await book.closeLedger();
  await page.getByRole('button', { name: 'New Customer' }).click();
  await book.newCustomerDialog.waitFor();
  await shot('customer-new');
  await book.newCustomerDialog.getByRole('button', { name: 'Cancel' }).click();
  await book.onlyDue.check();
  await book.searchFor(payer);
  await book.collect(payer, { amount: 50, method: 'UPI', note: 'Part paid via UPI' });
  await book.message.waitFor();
  await shot('customer-book-collected');

  const drawer = new CashDrawerPage(page, stack.serveUrl);
  await drawer.open();
  await drawer.record({ type: 'out', amount: 150, reason: 'Vendor payout - milk' });
  await drawer.message.waitFor();
  await drawer.table.getByText('Vendor payout - milk').first().waitFor();
  await shot('cash-drawer');
  await page.getByRole('button', { name: 'Cash In / Cash Out' }).click();
  await drawer.entryDialog.waitFor();
  await shot('cash-entry');
  await context.close();
}

const stack = await startStack({ seedDemo: 60, seedHistory: { orders: 300, customers: 40 } });
const browser = await launchBrowser();
try {
  // Each layout collects from its own customer: a due collected once is gone.
  await capture(browser, stack, 'csharp', 'Priya Das');
  await capture(browser, stack, 'web', 'Meera Iyer');
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await stack.close();
}
