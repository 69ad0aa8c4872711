// The POS counter end to end: a real vesk-cloud with the demo store, vesk-serve relaying to it,
// and headless Chromium driving the counter from the keyboard.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { waitFor } from '../support/waitFor.mjs';
import { PosCounterPage } from './PosCounterPage.mjs';
import { cloudSession } from './cloudApi.mjs';

let stack;
let browser;
let cloud;
let counter;
let context;
let stocked;

const offlineOrders = () =>
  counter.page.evaluate(() =>
    JSON.parse(localStorage.getItem('vesk_offline_orders_mirror') || '[]'),
  );

const receiptNumber = async () =>
  (await counter.receiptDialog.getByRole('heading').textContent()).split('#')[1];

before(async () => {
  stack = await startStack({ seedDemo: 60 });
  browser = await launchBrowser();
  cloud = await cloudSession(stack.cloudUrl, stack.demo);
  stocked = (await cloud.products()).filter((p) => Number(p.stock) >= 20 && p.barcode);
  assert.ok(stocked.length >= 6, 'the demo store has products in stock');
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  counter = new PosCounterPage(await context.newPage(), stack.serveUrl);
  await counter.signIn(stack.demo);
});

describe('POS counter', () => {
  it('completes a keyboard-only cash sale that reaches the cloud and lowers the stock', async () => {
    const product = stocked[0];
    await counter.scan(product.barcode);
    await counter.scan(product.barcode);
    await counter.cartLines
      .first()
      .getByTestId('cart-line-quantity')
      .filter({ hasText: '2' })
      .waitFor();

    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    const invoice = await receiptNumber();
    assert.match(invoice, /^INV-[0-9A-Z]{4}-\d{6}$/);
    assert.equal(await counter.cartLines.count(), 0);

    const order = await waitFor(
      async () => (await cloud.orders(invoice)).find((o) => o.inv_id === invoice),
      'the order in the cloud',
    );
    assert.equal(order.payment_method, 'Cash');
    const after = (await cloud.products()).find((p) => p.id === product.id);
    assert.equal(Number(after.stock), Number(product.stock) - 2);
  });

  it('refuses a due sale without a customer and accepts it with a name', async () => {
    const dialogs = [];
    counter.page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      dialog.accept();
    });
    await counter.scan(stocked[1].barcode);
    await counter.press('F9');
    await counter.paymentDialog.getByRole('button', { name: '📝 Credit/Due [4]' }).click();
    await counter.press('Enter');
    await counter.paymentDialog
      .getByText('⚠️ Customer phone or name is required for Credit / Due sales.')
      .waitFor();
    assert.deepEqual(dialogs, ['Please enter a customer phone or name for Due / Credit sales.']);
    assert.ok(await counter.paymentDialog.isVisible());

    await counter.press('Escape');
    await counter.customerName.fill('Ravi Traders');
    await counter.press('F10');
    await counter.paymentDialog.getByText('Full Credit Sale (Customer Due):').waitFor();
    await counter.press('Enter');
    await counter.receiptDialog.waitFor();
    const invoice = await receiptNumber();
    const order = await waitFor(
      async () => (await cloud.orders(invoice)).find((o) => o.inv_id === invoice),
      'the due order in the cloud',
    );
    assert.equal(order.payment_method, 'Due');
    assert.equal(order.customer_name, 'Ravi Traders');
    assert.equal(Number(order.paid), 0);
  });

  it('stores a sale offline while the cloud is down and uploads it once when it is back', async () => {
    await stack.stopCloud();
    try {
      await counter.scan(stocked[2].barcode);
      await counter.press('F9');
      await counter.press('F9');
      await counter.receiptDialog.waitFor();
      const invoice = await receiptNumber();

      // Nothing is lost by a reload right after the receipt appears.
      await counter.page.reload();
      await counter.waitReady();
      const stored = await offlineOrders();
      assert.deepEqual(
        stored.map((o) => o.inv_id),
        [invoice],
      );
      const inDatabase = await counter.page.evaluate(
        (key) =>
          new Promise((resolve) => {
            const open = indexedDB.open('vesk_store_cache');
            open.onsuccess = () => {
              const get = open.result
                .transaction('offline_orders')
                .objectStore('offline_orders')
                .get(key);
              get.onsuccess = () => resolve(Boolean(get.result));
            };
          }),
        invoice,
      );
      assert.ok(inDatabase, 'the offline order is in IndexedDB');

      await stack.startCloud();
      await counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
      await waitFor(
        async () => (await offlineOrders()).length === 0,
        'the offline order to be uploaded',
        15000,
      );
      await counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
      await new Promise((r) => setTimeout(r, 1000));
      const copies = (await cloud.orders(invoice)).filter(
        (o) => o.inv_id === invoice || o.offline_id === invoice,
      );
      assert.equal(copies.length, 1);
    } finally {
      if (!(await fetch(`${stack.cloudUrl}/v1/auth/me`).catch(() => null)))
        await stack.startCloud();
    }
  });

  it('keeps a total-offline sale on the terminal and never sends it to the cloud', async () => {
    await counter.page.evaluate(() => localStorage.setItem('vesk_operating_mode', 'total_offline'));
    await counter.open();
    await counter.tile(stocked[3].name).first().waitFor();
    await counter.scan(stocked[3].barcode);
    await counter.press('F9');
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    const invoice = await receiptNumber();
    assert.deepEqual(
      (await offlineOrders()).map((o) => o.inv_id),
      [invoice],
    );

    await counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal((await offlineOrders()).length, 1);
    assert.ok(
      !(await cloud.orders(invoice)).some((o) => o.inv_id === invoice || o.offline_id === invoice),
    );
  });

  it('closes the topmost open element with each Escape', async () => {
    await counter.scan(stocked[4].barcode);
    await counter.customerPhone.click();
    await counter.customerPhone.pressSequentially('9', { delay: 20 });
    await counter.suggestions.waitFor();
    await counter.press('F9');
    await counter.paymentDialog.waitFor();

    await counter.press('Escape');
    await counter.suggestions.waitFor({ state: 'detached' });
    assert.ok(await counter.paymentDialog.isVisible());
    await counter.press('Escape');
    await counter.paymentDialog.waitFor({ state: 'detached' });
    assert.equal(await counter.cartLines.count(), 1);
    await counter.press('Escape');
    await counter.bill.getByText('Cart is Empty').waitFor();

    await counter.press('F1');
    await counter.shortcutsDialog.waitFor();
    await counter.press('Escape');
    await counter.shortcutsDialog.waitFor({ state: 'detached' });
  });

  it('parks bills and recalls them', async () => {
    const [first, second] = [stocked[4], stocked[5]];
    await counter.scan(first.barcode);
    await counter.press('F8');
    await counter.bill.getByText('Parked Bills (1):').waitFor();
    await counter.scan(second.barcode);
    await counter.scan(second.barcode);
    await counter.press('F8');
    await counter.bill.getByText('Parked Bills (2):').waitFor();

    await counter.press('F8');
    await counter.bill.getByText(second.name).waitFor();
    assert.equal(await counter.cartLines.count(), 1);
    assert.equal(await counter.bill.getByText(/Parked Bills/).count(), 0);

    await counter.press('Escape');
    await counter.bill.getByRole('button', { name: /Walk-in \(1 items\)/ }).click();
    await counter.bill.getByText(first.name).waitFor();
  });
});
