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

// The cloud API calls the page sends whose path contains `part`, as they are sent.
function requestsTo(page, part) {
  const sent = [];
  page.on('request', (request) => {
    if (request.url().includes(part)) sent.push(request.postData() ?? '');
  });
  return sent;
}

// The catalogue revision the page stored with its caches ({ scope, revision }), or null before
// it has one.
const storedRevision = () =>
  counter.page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('vesk_store_cache');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const read = open.result.transaction('settings').objectStore('settings');
          const request = read.get('catalogue_revision');
          request.onsuccess = () => {
            open.result.close();
            resolve(request.result?.value ?? null);
          };
        };
      }),
  );

before(async () => {
  stack = await startStack({ seedDemo: 60, proxy: true });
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
    assert.match(invoice, /^INV-[0-9A-Z]{4}-[0-9A-Z]{2,4}-\d{6,}$/);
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
    const uploads = requestsTo(counter.page, '/pos/sync-offline');
    const sellWhileCloudIsDown = async (product) => {
      await stack.stopCloud();
      await counter.scan(product.barcode);
      await counter.press('F9');
      await counter.press('F9');
      await counter.receiptDialog.waitFor();
      const invoice = await receiptNumber();
      await counter.closeReceipt();
      await stack.startCloud();
      return invoice;
    };
    const sync = () => counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
    const uploaded = (invoice) =>
      counter.page.waitForRequest(
        (r) => r.url().includes('/pos/sync-offline') && r.postData().includes(invoice),
      );

    const first = await sellWhileCloudIsDown(stocked[2]);
    // Nothing is lost by a reload right after the receipt appears: the sale is in IndexedDB.
    await counter.page.reload();
    await counter.waitReady();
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
      first,
    );
    assert.ok(inDatabase, 'the offline order is in IndexedDB');

    await Promise.all([uploaded(first), sync()]);
    await waitFor(async () => (await offlineOrders()).length === 0, 'the upload of the sale');

    // A second run has a second sale to send, and must not send the first one again.
    const second = await sellWhileCloudIsDown(stocked[3]);
    await Promise.all([uploaded(second), sync()]);
    await waitFor(async () => (await offlineOrders()).length === 0, 'the second upload');
    assert.equal(uploads.filter((body) => body.includes(first)).length, 1);
    assert.equal(uploads.filter((body) => body.includes(second)).length, 1);
  });

  it('keeps a sale on the terminal across a reload while the cloud holds the checkout open, and the cloud has it once', async () => {
    const held = stack.proxy.hold('POST', '/pos/checkout');
    await counter.scan(stocked[5].barcode);
    await counter.press('F9');
    await counter.press('F9');
    const { body } = await held.arrived;
    const invoice = JSON.parse(body).inv_id;

    await counter.page.reload();
    await counter.waitReady();
    const [kept] = await offlineOrders();
    assert.equal(kept.inv_id, invoice);
    assert.equal(kept.sync_state, 'sending');

    // A run leaves a sale a checkout may still be sending alone for the checkout's time limit
    // and a grace; the page is asked to synchronise until it sends the sale.
    const deadline = Date.now() + 40000;
    for (let sent = false; !sent;) {
      assert.ok(Date.now() < deadline, 'the page uploads the kept sale');
      [sent] = await Promise.all([
        counter.page
          .waitForRequest(
            (r) => r.url().includes('/pos/sync-offline') && r.postData().includes(invoice),
            { timeout: 3000 },
          )
          .then(
            () => true,
            () => false,
          ),
        counter.page.evaluate(() => window.dispatchEvent(new Event('online'))),
      ]);
    }
    await waitFor(async () => (await offlineOrders()).length === 0, 'the sale to leave the queue');
    // The held checkout reaches the cloud after all: the cloud's duplicate rule keeps one sale.
    held.release();
    assert.equal((await held.answered).status, 200);
    const copies = (await cloud.orders(invoice)).filter((o) => o.inv_id === invoice);
    assert.equal(copies.length, 1);
  });

  it('keeps a total-offline sale on the terminal and never sends it to the cloud', async () => {
    // The caches of the sign-in's catalogue load are written with its revision, in one
    // transaction: once it is there, the device can sell without the cloud.
    await waitFor(storedRevision, 'the catalogue on the device');
    await counter.page.evaluate(() => localStorage.setItem('vesk_operating_mode', 'total_offline'));
    const sentToCloud = requestsTo(counter.page, '/api/');
    await counter.open();
    // The catalogue from the device's caches; the grid draws only the tiles in view, so the
    // product is found by its barcode, as a cashier would.
    await counter.page.getByTestId('product-tile').first().waitFor();
    await counter.scan(stocked[3].barcode);
    await counter.cartLines.first().waitFor();
    await counter.press('F9');
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    const invoice = await receiptNumber();
    assert.deepEqual(
      (await offlineOrders()).map((o) => o.inv_id),
      [invoice],
    );

    await counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
    // Wall-clock: this checks that nothing is sent, and an absence has no event to wait for.
    await new Promise((r) => setTimeout(r, 1000));
    assert.deepEqual(sentToCloud, []);
    assert.equal((await offlineOrders()).length, 1);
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

  it('shows a product changed in the back office at the next opening, asking only for the changes', async () => {
    const firstLoad = await waitFor(storedRevision, 'the revision of the first load');
    const product = stocked[stocked.length - 1];
    const renamed = `${product.name} Deluxe`;
    const saved = await cloud.put(`/v1/vendor/products/${product.id}`, { name: renamed });
    assert.equal(saved.product?.name, renamed);

    const asked = [];
    counter.page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await counter.open();
    await counter.search.fill(renamed);
    await counter.tile(renamed).waitFor();
    assert.ok(
      asked.some((path) => path.endsWith('/vendor/catalogue/changes')),
      'asked for changes',
    );
    assert.ok(!asked.some((path) => path.endsWith('/vendor/products')), 'no product list again');
    await waitFor(
      async () => (await storedRevision()).revision > firstLoad.revision,
      'the revision of the change',
    );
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
