// An offline day end to end: headless Chromium without a network records work at the counter
// (a new item, a new customer, a credit sale of that item to that customer), and when the
// network is back the cloud holds each exactly once, named by the cloud's own ids. Then the same
// with vesk-cloud stopped right after the first call of the run reached it.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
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

// Item, customer and credit sale made while the browser has no network.
async function offlineWork(tag) {
  sent.length = 0;
  await context.setOffline(true);
  await counter.page.getByText('Offline Mode', { exact: true }).waitFor();
  const item = `Offline Jam ${tag}`;
  const customer = { name: `Ravi ${tag}`, phone: `9${String(Date.now()).slice(-9)}` };
  await counter.quickAddItem(item, '40');
  await counter.registerCustomer(customer.name, customer.phone);
  const invoice = await counter.sellOnCredit();
  return { item, customer, invoice };
}

async function inTheCloud({ item, customer, invoice }) {
  const products = (await cloud.products()).filter((p) => p.name === item);
  const customers = (await cloud.customers()).filter((c) => c.phone === customer.phone);
  const orders = (await cloud.orders(invoice)).filter((o) => o.inv_id === invoice);
  return { products, customers, orders };
}

function assertOnce(found) {
  assert.equal(found.products.length, 1, 'the item once');
  assert.equal(found.customers.length, 1, 'the customer once');
  assert.equal(found.orders.length, 1, 'the sale once');
  const [order] = found.orders;
  const lines = typeof order.items === 'string' ? JSON.parse(order.items) : order.items;
  assert.equal(String(lines[0].product_id), String(found.products[0].id));
  assert.equal(String(order.customer_id), String(found.customers[0].id));
  assert.equal(Number(found.customers[0].total_due), 40);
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
  await counter.signIn(stack.demo);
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
