// An offline day end to end: headless Chromium without a network records the day's work (at the
// counter a new item, a new customer and a credit sale of that item to that customer; in the
// catalogue an edit of the item; on the dues page part of the due collected; in the cash book a
// cash entry), and when the network is back the cloud holds each exactly once, with the edited
// values and named by the cloud's own ids. Then the same with vesk-cloud stopped right after the
// first call of the run reached it.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { ProductCatalogScreen } from '../catalogue/screens.mjs';
import { CustomerBookPage } from '../books/CustomerBookPage.mjs';
import { CashDrawerPage } from '../books/CashDrawerPage.mjs';
import { PosCounterPage } from './PosCounterPage.mjs';
import { cloudSession } from './cloudApi.mjs';
import { deviceQueues } from './deviceQueues.mjs';
import { waitFor as waitWithin } from '../support/waitFor.mjs';

let stack;
let browser;
let cloud;
let context;
let counter;
let sent;

// A run over a whole offline day may take a while on a busy machine.
const waitFor = (check, what) => waitWithin(check, what, 30000);
const queuedOnDevice = () => deviceQueues(counter.page);
const nothingQueued = async () => Object.values(await queuedOnDevice()).every((n) => n === 0);

// The requests the page sent to the cloud API, with their bodies.
function record(page) {
  const list = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith('/api/'))
      list.push({ name: `${request.method()} ${url.pathname}`, body: request.postData() ?? '' });
  });
  return list;
}

// Without a network the browser cannot load a page address; the program already running moves
// between its pages through the side menu.
async function openByMenu(screen, label) {
  await counter.page.getByRole('link', { name: label }).click();
  await screen.heading.waitFor();
}

const SALE_PRICE = 40;
const EDITED_PRICE = 45;
const COLLECTED = 15;
const CASH_IN = 25;

// The day's work, made while the browser has no network.
async function offlineWork(tag) {
  const { page } = counter;
  sent.length = 0;
  await context.setOffline(true);
  await page.getByText('Offline Mode', { exact: true }).waitFor();
  const item = `Offline Jam ${tag}`;
  const customer = { name: `Ravi ${tag}`, phone: `9${String(Date.now()).slice(-9)}` };
  await counter.quickAddItem(item, String(SALE_PRICE));
  await counter.registerCustomer(customer.name, customer.phone);
  const invoice = await counter.sellOnCredit();

  const catalogue = new ProductCatalogScreen(page, stack.serveUrl);
  await openByMenu(catalogue, 'Product Catalog');
  await catalogue.search.fill(item);
  await catalogue.row(item).getByRole('button', { name: 'Edit' }).click();
  const edited = `${item} Large`;
  await catalogue.fillForm({
    'Product Title / Name *': edited,
    'Selling Price *': String(EDITED_PRICE),
  });
  await catalogue.dialog.getByRole('button', { name: 'Save Product' }).click();
  await catalogue.row(edited).waitFor();

  const book = new CustomerBookPage(page, stack.serveUrl);
  await openByMenu(book, 'Customer Dues (Khata)');
  await book.searchFor(customer.phone);
  await book.row(customer.name).getByText(SALE_PRICE.toFixed(2)).waitFor();
  await book.collect(customer.name, { amount: COLLECTED, method: 'Cash' });
  await book
    .row(customer.name)
    .getByText((SALE_PRICE - COLLECTED).toFixed(2))
    .waitFor();

  const drawer = new CashDrawerPage(page, stack.serveUrl);
  await openByMenu(drawer, 'Cash & Transactions');
  const reason = `Change float ${tag}`;
  await drawer.record({ type: 'in', amount: CASH_IN, reason });
  await drawer.table.getByText(reason).waitFor();

  await page.getByRole('link', { name: 'POS Terminal' }).click();
  await counter.waitReady();
  return { item, edited, customer, invoice, reason };
}

async function inTheCloud({ item, edited, customer, invoice, reason }) {
  const products = await cloud.products();
  const customers = (await cloud.customers()).filter((c) => c.phone === customer.phone);
  const orders = (await cloud.orders(invoice)).filter((o) => o.inv_id === invoice);
  const ledger = customers.length === 1 ? await cloud.ledger(customers[0].id) : { payments: [] };
  return {
    unedited: products.filter((p) => p.name === item),
    products: products.filter((p) => p.name === edited),
    customers,
    orders,
    payments: ledger.payments,
    cashEntries: (await cloud.cashEntries(reason)).filter((e) => e.reason === reason),
  };
}

function assertOnce(found) {
  assert.equal(found.products.length, 1, 'the edited item once');
  assert.equal(found.unedited.length, 0, 'no item under the name before the edit');
  assert.equal(Number(found.products[0].price), EDITED_PRICE, 'the edited price');
  assert.equal(found.customers.length, 1, 'the customer once');
  assert.equal(found.orders.length, 1, 'the sale once');
  const [order] = found.orders;
  const lines = typeof order.items === 'string' ? JSON.parse(order.items) : order.items;
  assert.equal(String(lines[0].product_id), String(found.products[0].id));
  assert.equal(String(order.customer_id), String(found.customers[0].id));
  assert.equal(found.payments.length, 1, 'the due payment once');
  assert.equal(Number(found.payments[0].amount), COLLECTED);
  assert.equal(Number(found.customers[0].total_due), SALE_PRICE - COLLECTED);
  assert.equal(found.cashEntries.length, 1, 'the cash entry once');
  assert.equal(Number(found.cashEntries[0].amount), CASH_IN);
}

before(async () => {
  stack = await startStack({ seedDemo: 10, proxy: true });
  browser = await launchBrowser();
  cloud = await cloudSession(stack.cloudUrl, stack.demo);
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.addInitScript(() => localStorage.setItem('vesk_theme', 'web'));
  counter = new PosCounterPage(await context.newPage(), stack.serveUrl);
  sent = record(counter.page);
  counter.page.on('dialog', (dialog) => dialog.accept());
  await counter.signIn(stack.demo);
  // Each page of the day is opened once while online, so its code is in the page when the
  // network goes.
  await openByMenu(new ProductCatalogScreen(counter.page, stack.serveUrl), 'Product Catalog');
  await openByMenu(new CustomerBookPage(counter.page, stack.serveUrl), 'Customer Dues (Khata)');
  await openByMenu(new CashDrawerPage(counter.page, stack.serveUrl), 'Cash & Transactions');
  await counter.page.getByRole('link', { name: 'POS Terminal' }).click();
  await counter.waitReady();
});

describe('an offline day', () => {
  it('reaches the cloud exactly once when the network is back', async () => {
    const work = await offlineWork(Date.now().toString(36));
    assert.deepEqual(sent, [], 'nothing is sent while the browser has no network');
    assert.equal((await queuedOnDevice()).offline_orders, 1);

    await context.setOffline(false);
    await waitFor(nothingQueued, 'the queue to drain');
    assertOnce(await inTheCloud(work));
    const creates = sent.filter((r) => r.name === 'POST /api/v1/vendor/products');
    assert.equal(creates.length, 1, 'the item was sent once');
  });

  it('stays once when vesk-cloud stops right after the first call of the run reached it', async () => {
    const work = await offlineWork(Date.now().toString(36));
    let stopped = false;
    stack.proxy.cutAfterCommit('POST', '/v1/vendor/products', async () => {
      await stack.stopCloud();
      stopped = true;
    });
    await context.setOffline(false);
    await waitFor(() => stopped, 'the first call of the run to reach the cloud');
    await waitFor(
      () => counter.page.getByTitle('Sync offline orders to cloud').isEnabled(),
      'the run to end',
    );
    assert.ok((await queuedOnDevice()).pending_mutations >= 1, 'the item create is still queued');

    await stack.startCloud();
    await counter.page.evaluate(() => window.dispatchEvent(new Event('online')));
    await waitFor(nothingQueued, 'the queue to drain after the cloud is back');
    const creates = sent.filter((r) => r.name === 'POST /api/v1/vendor/products');
    assert.equal(creates.length, 2, 'the item create was sent again with its reference');
    assert.equal(JSON.parse(creates[0].body).client_ref, JSON.parse(creates[1].body).client_ref);
    assertOnce(await inTheCloud(work));
  });
});
