// The product catalogue end to end: a real vesk-cloud with the demo store, vesk-serve relaying to
// it, and headless Chromium. A product entered here is sold at the counter by its barcode; one
// entered while the cloud is down reaches it once after the synchronisation; a barcode another
// product has is refused with the cloud's message; a delete made while the cloud is down stays
// marked until it is sent.
import { after, before, beforeEach, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { cloudSession } from '../pos/cloudApi.mjs';
import { ProductCatalogScreen, signIn } from './screens.mjs';
import { waitFor } from '../support/waitFor.mjs';

let stack;
let browser;
let cloud;
let context;
let catalogue;

const cloudProductsNamed = async (name) => (await cloud.products()).filter((p) => p.name === name);

// The terminal notices the network is back and synchronises.
const networkBack = () => catalogue.page.evaluate(() => window.dispatchEvent(new Event('online')));

async function withCloudStopped(steps) {
  await stack.stopCloud();
  try {
    await steps();
  } finally {
    if (!(await fetch(`${stack.cloudUrl}/v1/auth/me`).catch(() => null))) await stack.startCloud();
  }
}

before(async () => {
  stack = await startStack({ seedDemo: 30 });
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
  const page = await context.newPage();
  await signIn(page, stack.serveUrl, stack.demo);
  catalogue = new ProductCatalogScreen(page, stack.serveUrl);
  await catalogue.open();
  await catalogue.row('Basmati Rice').first().waitFor();
});

describe('product catalogue', () => {
  it('creates a product that the counter sells by its barcode', async () => {
    await catalogue.addProduct({
      'Product Title / Name *': 'Darjeeling Tea 250 g',
      Category: 'Beverages',
      Brand: 'Orchard',
      'Barcode (EAN/UPC)': '8906000000017',
      'Selling Price *': '180',
      'Purchase Cost': '140',
      'Tax / GST %': '5',
      'Initial Stock Count': '24',
      unit: 'Pack',
    });
    await catalogue.banner.getByText('Product created successfully.').waitFor();
    const [stored] = await cloudProductsNamed('Darjeeling Tea 250 g');
    assert.equal(stored.barcode, '8906000000017');
    assert.equal(stored.unit, 'Pack');
    assert.equal(stored.category.name, 'Beverages');

    const counter = new PosCounterPage(catalogue.page, stack.serveUrl);
    await counter.open();
    await counter.tile('Darjeeling Tea 250 g').first().waitFor();
    await counter.scan('8906000000017');
    await counter.cartLines.filter({ hasText: 'Darjeeling Tea 250 g' }).waitFor();
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    await waitFor(
      async () => (await cloudProductsNamed('Darjeeling Tea 250 g'))[0].stock === 23,
      'the sale to lower the stock in the cloud',
    );
  });

  it('refuses a barcode another product has, with the cloud naming that product', async () => {
    const [taken] = await cloud.products();
    await catalogue.addProduct({
      'Product Title / Name *': 'Copied Code',
      'Barcode (EAN/UPC)': taken.barcode,
      'Selling Price *': '10',
    });
    await catalogue.dialog
      .getByRole('alert')
      .getByText(`The barcode ${taken.barcode} is already used by "${taken.name}".`)
      .waitFor();
    assert.ok(await catalogue.field('Product Title / Name *').isVisible());
    assert.deepEqual(await cloudProductsNamed('Copied Code'), []);
  });

  it('keeps a product made while the cloud is down and sends it once when it is back', async () => {
    await withCloudStopped(async () => {
      await catalogue.addProduct({
        'Product Title / Name *': 'Offline Honey 500 g',
        'Barcode (EAN/UPC)': '8906000000024',
        'Selling Price *': '320',
        'Initial Stock Count': '6',
      });
      await catalogue.banner.getByText('Product created locally in offline mode.').waitFor();
      assert.equal((await catalogue.rowNames())[0], 'Offline Honey 500 gSync pending');

      // A reload while the cloud is still down keeps it.
      await catalogue.page.reload();
      await catalogue.search.fill('honey');
      await catalogue.row('Offline Honey 500 g').getByText('Sync pending').waitFor();
      await stack.startCloud();
    });
    await networkBack();
    await waitFor(
      async () => (await cloudProductsNamed('Offline Honey 500 g')).length > 0,
      'the product in the cloud',
    );
    await catalogue.row('Offline Honey 500 g').filter({ hasNotText: 'pending' }).waitFor();
    await networkBack();
    // A second return of the network must not send the product again: wall-clock time for a
    // request that should never come.
    await new Promise((r) => setTimeout(r, 1500));
    const copies = await cloudProductsNamed('Offline Honey 500 g');
    assert.equal(copies.length, 1);
    assert.equal(copies[0].barcode, '8906000000024');
  });

  it('marks a delete made while the cloud is down as pending until it is sent', async () => {
    const [victim] = await cloud.products();
    catalogue.page.on('dialog', (dialog) => dialog.accept());
    await withCloudStopped(async () => {
      await catalogue.row(victim.name).first().getByRole('button', { name: 'Delete' }).click();
      await catalogue.row(victim.name).first().getByText('Delete pending').waitFor();
      await stack.startCloud();
    });
    // The cloud's list still has it until the queue is sent.
    await catalogue.search.fill(victim.barcode);
    await catalogue.row(victim.name).getByText('Delete pending').waitFor();
    await networkBack();
    await waitFor(
      async () => !(await cloud.products()).some((p) => p.id === victim.id),
      'the delete in the cloud',
    );
    await catalogue.table.getByText('No products found.').waitFor();
  });
});
