// The store's books end to end: a real vesk-cloud with the demo store, vesk-serve relaying to
// it, and headless Chromium selling at the counter, then reading and settling the sale on the
// sales register, the customer book and the cash drawer; once with the cloud up, and once with
// the cloud stopped and started again.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { cloudSession } from '../pos/cloudApi.mjs';
import { CashDrawerPage } from './CashDrawerPage.mjs';
import { CustomerBookPage } from './CustomerBookPage.mjs';
import { SalesRegisterPage } from './SalesRegisterPage.mjs';
import { cloudBooks } from './cloudBooks.mjs';
import { waitFor } from '../support/waitFor.mjs';

let stack;
let browser;
let context;
let page;
let counter;
let register;
let book;
let drawer;
let cloud;
let stocked;
const chats = [];
const run = Date.now() % 1e8;
// The first customer is made by a due sale at the counter, the second on the dues page.
const customer = { name: `Khata Test ${run}`, phone: `97${run}` };
const regular = { name: `Regular ${run}`, phone: `96${run}` };

const near = (a, b) => Math.abs(Number(a) - Number(b)) < 0.005;

// Sells one unit of the product at the counter and returns {invoice, amount} from the receipt.
async function sell(product, { due = false, attach } = {}) {
  await counter.open();
  // The scan is repeated until the counter's catalogue, still loading, recognises it.
  await waitFor(async () => {
    await counter.scan(product.barcode);
    return counter.cartLines
      .first()
      .waitFor({ timeout: 2000 })
      .then(() => true)
      .catch(() => false);
  }, `${product.barcode} in the bill`);
  if (attach) await attach();
  await counter.press('F9');
  await counter.paymentDialog.waitFor();
  if (due) {
    await counter.paymentDialog.getByRole('button', { name: '📝 Credit/Due [4]' }).click();
    await counter.paymentDialog.getByText('Full Credit Sale (Customer Due):').waitFor();
  }
  await counter.press(due ? 'Enter' : 'F9');
  await counter.receiptDialog.waitFor();
  const heading = await counter.receiptDialog.getByRole('heading').textContent();
  const footer = await counter.receiptDialog.getByText(/Total Bill:/).textContent();
  const sale = {
    invoice: heading.split('#')[1],
    amount: Number(/Total Bill: \S+ ([\d.]+)/.exec(footer)[1]),
  };
  await counter.closeReceipt();
  return sale;
}

const typeNewCustomer = async () => {
  await counter.customerPhone.fill(customer.phone);
  await counter.customerName.fill(customer.name);
};

// Typing a known customer's whole phone attaches that customer.
const typeKnownPhone = async () => {
  await counter.customerPhone.fill(regular.phone);
  assert.equal(await counter.customerName.inputValue(), regular.name);
};

const pendingWork = () =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onsuccess = () => {
          const names = ['offline_orders', 'offline_due_payments', 'pending_mutations'];
          const tx = open.result.transaction(names);
          const counts = names.map((name) => tx.objectStore(name).count());
          tx.oncomplete = () => resolve(counts.reduce((sum, c) => sum + c.result, 0));
        };
      }),
  );

before(async () => {
  stack = await startStack({ seedDemo: 60 });
  browser = await launchBrowser();
  stocked = (await (await cloudSession(stack.cloudUrl, stack.demo)).products()).filter(
    (p) => Number(p.stock) >= 20 && p.barcode,
  );
  cloud = await cloudBooks(stack.cloudUrl, stack.demo);
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // WhatsApp chats open in new windows; their addresses are recorded as they are requested (a
  // new window's own address can still be about:blank when it is announced), not loaded.
  await context.route('https://wa.me/**', (route) => {
    chats.push(route.request().url());
    return route.fulfill({ body: 'chat' });
  });
  page = await context.newPage();
  page.on('dialog', (dialog) => dialog.accept());
  counter = new PosCounterPage(page, stack.serveUrl);
  register = new SalesRegisterPage(page, stack.serveUrl);
  book = new CustomerBookPage(page, stack.serveUrl);
  drawer = new CashDrawerPage(page, stack.serveUrl);
  await counter.signIn(stack.demo);
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

describe('store books', () => {
  it('a due sale reaches the dues page, is collected, the ledger shows both; the drawer follows cash', async () => {
    await drawer.open();
    const start = await drawer.balance();

    const cashSale = await sell(stocked[0]);
    const dueSale = await sell(stocked[1], { due: true, attach: typeNewCustomer });

    await register.open();
    await register.row(dueSale.invoice).waitFor();
    await register.row(cashSale.invoice).waitFor();
    await register.status.selectOption('Has Pending Due');
    await register.row(cashSale.invoice).waitFor({ state: 'detached' });
    await register.row(dueSale.invoice).waitFor();

    await book.open('dues');
    await book.searchFor(customer.phone);
    await book
      .row(customer.name)
      .getByText(/Clear|\d/)
      .first()
      .waitFor();
    assert.match(
      await book.row(customer.name).textContent(),
      new RegExp(dueSale.amount.toFixed(2)),
    );
    await book.collect(customer.name, { method: 'Cash' });
    await book.message.filter({ hasText: 'recorded successfully.' }).waitFor();
    await book.row(customer.name).getByText('Clear (0.00)').waitFor();
    await waitFor(() => chats.some((url) => url.includes(customer.phone)), 'the receipt chat');

    await book.openLedger(customer.name);
    const invoices = await book.ledgerRows('Invoices & Credit Sales').allTextContents();
    assert.ok(invoices.some((row) => row.includes(`#${dueSale.invoice}`)));
    const payments = await book.ledgerRows('Due Settlement Payments').allTextContents();
    assert.equal(payments.length, 2);
    assert.match(payments[1], new RegExp(`Cash.*${dueSale.amount.toFixed(2)}`));
    await book.closeLedger();

    await drawer.open();
    const afterSales = start + cashSale.amount + dueSale.amount;
    await drawer.waitForBalance(afterSales);
    await drawer.record({ type: 'out', amount: 25, reason: 'Tea for the staff' });
    await drawer.message.filter({ hasText: 'Cash Withdrawal of' }).waitFor();
    await drawer.waitForBalance(afterSales - 25);
    assert.ok(near((await cloud.drawer()).current_balance, afterSales - 25));
    assert.equal(Number((await cloud.customer(customer.phone)).total_due), 0);
  });

  it('does the same with the cloud stopped, and the cloud ends with the figures the terminal showed', async () => {
    // Online first: a customer registered on the dues page, and the cloud's drawer and
    // customers held by the terminal.
    await book.open('customers');
    await page.getByRole('button', { name: 'New Customer' }).click();
    await book.newCustomerDialog.getByLabel('Customer Name *').fill(regular.name);
    await book.newCustomerDialog.getByLabel('Phone Number (Required) *').fill(regular.phone);
    await book.newCustomerDialog.getByRole('button', { name: 'Register Customer' }).click();
    await book.newCustomerDialog.waitFor({ state: 'detached' });
    await book.searchFor(regular.phone);
    await book.row(regular.name).getByText('Clear (0.00)').waitFor();
    await drawer.open();
    const start = await drawer.balance();

    await stack.stopCloud();
    let terminal;
    try {
      const cashSale = await sell(stocked[2]);
      const dueSale = await sell(stocked[3], { due: true, attach: typeKnownPhone });

      await register.open();
      for (const { invoice } of [cashSale, dueSale])
        await register.row(invoice).getByText('Pending Sync').waitFor();

      await book.open('dues');
      await book.searchFor(regular.phone);
      await waitFor(
        async () =>
          (await book.row(regular.name).textContent()).includes(dueSale.amount.toFixed(2)),
        'the due of the offline sale on the dues page',
      );
      await book.collect(regular.name, { method: 'Cash' });
      await book.message.filter({ hasText: 'saved to sync queue.' }).waitFor();
      await book.row(regular.name).getByText('Clear (0.00)').waitFor();
      await book.openLedger(regular.name);
      assert.ok(
        (await book.ledgerRows('Invoices & Credit Sales').allTextContents()).some((row) =>
          row.includes(`#${dueSale.invoice}`),
        ),
      );
      assert.match(
        (await book.ledgerRows('Due Settlement Payments').allTextContents())[1],
        /Pending Sync/,
      );
      await book.closeLedger();

      await drawer.open();
      const afterSales = start + cashSale.amount + dueSale.amount;
      await drawer.waitForBalance(afterSales);
      await drawer.record({ type: 'out', amount: 10, reason: 'Petty cash' });
      await drawer.message.filter({ hasText: 'Saved on this terminal' }).waitFor();
      terminal = { balance: await drawer.waitForBalance(afterSales - 10), due: 0 };
      assert.ok((await pendingWork()) >= 4);
    } finally {
      await stack.startCloud();
    }

    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await waitFor(
      async () => (await pendingWork()) === 0,
      'the queued work to reach the cloud',
      30000,
    );
    assert.ok(near((await cloud.drawer()).current_balance, terminal.balance));
    const inCloud = await cloud.customer(regular.phone);
    assert.ok(near(inCloud.total_due, terminal.due));
    const { payments } = await cloud.ledger(inCloud.id);
    assert.equal(payments.length, 1, 'the due payment is in the cloud once');

    await drawer.open();
    await drawer.waitForBalance(terminal.balance);
  });
});
