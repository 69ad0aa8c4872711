// The store dashboard end to end: a real vesk-cloud with the demo store, vesk-serve relaying to
// it, a sale at the counter, and the figures on the next visit, online and offline.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../support/stack.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { waitFor } from '../support/waitFor.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { cloudSession } from '../pos/cloudApi.mjs';
import { DashboardScreen } from './DashboardScreen.mjs';

let stack;
let browser;

before(async () => {
  stack = await startStack({ seedDemo: 30 });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

describe('store dashboard', () => {
  it("raises Today's Sales after a counter sale and keeps the last figures offline", async () => {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    const counter = new PosCounterPage(page, stack.serveUrl);
    const dashboard = new DashboardScreen(page, stack.serveUrl);
    const cloud = await cloudSession(stack.cloudUrl, stack.demo);
    const product = (await cloud.products()).find((p) => Number(p.stock) >= 5 && p.barcode);
    await counter.signIn(stack.demo);

    await dashboard.open();
    const fetched = () => page.evaluate(() => localStorage.getItem('vesk_store_dashboard_metrics'));
    await waitFor(fetched, 'the first figures to arrive', 20000);
    const before = await dashboard.amount("Today's Sales");
    const ordersBefore = await dashboard.card('All-Time Revenue').textContent();

    await counter.open();
    await counter.scan(product.barcode);
    await counter.cartLines.first().waitFor();
    const payable = Number((await counter.netPayable.textContent()).replace(/[^\d.]/g, ''));
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();

    await dashboard.open();
    const after = await waitFor(
      async () => {
        const shown = await dashboard.amount("Today's Sales");
        return shown !== before && shown;
      },
      "Today's Sales to change",
      20000,
    );
    assert.equal(after.toFixed(2), (before + payable).toFixed(2));
    assert.notEqual(await dashboard.card('All-Time Revenue').textContent(), ordersBefore);
    const online = await Promise.all(
      ["Today's Sales", 'All-Time Revenue', 'Cash Drawer Balance', 'Active Products'].map((t) =>
        dashboard.card(t).textContent(),
      ),
    );

    // Offline, the next visit (inside the running page) asks nothing and shows the same figures.
    let asked = 0;
    page.on('request', (request) => {
      if (request.url().includes('/vendor/dashboard')) asked += 1;
    });
    await context.setOffline(true);
    await page.getByRole('link', { name: /POS Terminal/ }).click();
    await counter.waitReady();
    await page.goBack();
    await dashboard.workflows.waitFor();
    const offline = await Promise.all(
      ["Today's Sales", 'All-Time Revenue', 'Cash Drawer Balance', 'Active Products'].map((t) =>
        dashboard.card(t).textContent(),
      ),
    );
    assert.deepEqual(offline, online);
    assert.equal(asked, 0);
    await context.close();
  });
});
