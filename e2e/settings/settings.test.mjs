// The store settings and payment pages end to end: a real vesk-cloud, vesk-serve relaying to it,
// and headless Chromium. What a page saves must show on the counter and its receipts at once,
// and a save made while the cloud is away must reach it with the next synchronisation.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { cloudCall } from '../session/fixtures.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { waitFor } from '../support/waitFor.mjs';
import { startStack } from '../support/stack.mjs';
import { PaymentGatewayScreen, registerStore, signIn, StoreSettingsScreen } from './screens.mjs';

let stack;
let browser;
let context;
let tmp;

// A store with one product in stock, signed in through the page.
async function signedInStore(theme = 'web') {
  const owner = await registerStore(stack);
  const product = {
    name: 'Toor Dal 1kg',
    price: 145,
    cost_price: 120,
    stock: 40,
    barcode: '8901234500017',
  };
  const created = await cloudCall(stack, 'POST', '/v1/vendor/products', {
    token: owner.token,
    body: product,
  });
  assert.ok(created.status < 300, JSON.stringify(created.body));
  context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await signIn(page, stack, owner, theme);
  // A full page load would hide a missing update: the marker is gone after any reload.
  await page.evaluate(() => (window.__sameDocument = true));
  return { owner, page, product };
}

async function goToCounter(page) {
  await page.getByRole('link', { name: /Open POS/ }).click();
  const counter = new PosCounterPage(page, stack.serveUrl);
  await counter.waitReady();
  return counter;
}

async function assertNoReload(page) {
  assert.equal(await page.evaluate(() => window.__sameDocument), true, 'the page was not reloaded');
}

// The text of the QR code on screen, read back from its pixels.
async function qrText(locator) {
  const png = path.join(tmp, `qr-${Date.now()}.png`);
  await locator.screenshot({ path: png });
  return execFileSync('zbarimg', ['--quiet', '--raw', png]).toString().trim();
}

const storeInCloud = async (owner) =>
  (await cloudCall(stack, 'GET', '/v1/vendor/settings', { token: owner.token })).body.store;

before(async () => {
  tmp = mkdtempSync(path.join(os.tmpdir(), 'vesk-settings-e2e-'));
  stack = await startStack({ seedDemo: 0 });
  browser = await launchBrowser();
});

afterEach(async () => {
  await context?.close();
  context = null;
});

after(async () => {
  await browser?.close();
  await stack?.close();
  rmSync(tmp, { recursive: true, force: true });
});

describe('store settings in the browser', () => {
  it('shows the currency ৳ on the counter and its receipt once saved', async () => {
    const { owner, page, product } = await signedInStore();
    const settings = new StoreSettingsScreen(page);
    await settings.open();
    await settings.currencyPreset('৳ (Bangladeshi Taka)').click();
    await settings.save();
    assert.equal(
      await settings.banner.textContent(),
      'Settings saved! Currency "৳" and store profile updated successfully.',
    );
    assert.equal((await storeInCloud(owner)).currency, '৳');

    const counter = await goToCounter(page);
    await counter.searchAndAdd(product.name);
    await counter.netPayable.filter({ hasText: '৳' }).waitFor();
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    const receipt = counter.receiptDialog.getByTestId('thermal-receipt');
    assert.match(await receipt.textContent(), /NET TOTAL:৳145\.00/);
    assert.match(await counter.receiptDialog.textContent(), /Total Bill: ৳ 145/);
    await assertNoReload(page);
  });

  it("shows a new UPI id in the counter's QR without a reload", async () => {
    const { owner, page, product } = await signedInStore('csharp');
    const gateway = new PaymentGatewayScreen(page);
    await gateway.open();
    await gateway.field('Store UPI VPA / ID *').fill('sharma.kirana@okbank');
    await gateway.field('Test QR Amount (Rs.):').fill('250');
    assert.equal(
      await qrText(gateway.qr),
      'upi://pay?pa=sharma.kirana%40okbank&pn=Sharma%20Kirana%20Store&am=250&cu=INR&tn=Test-POS-QR',
    );
    await gateway.save();
    assert.equal((await storeInCloud(owner)).upi_id, 'sharma.kirana@okbank');

    await page.getByRole('button', { name: 'POS Sale' }).click();
    const counter = new PosCounterPage(page, stack.serveUrl);
    await counter.waitReady();
    await counter.searchAndAdd(product.name);
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.paymentDialog.getByRole('button', { name: /UPI QR/ }).click();
    const qr = counter.paymentDialog.getByRole('img', { name: 'Scan UPI QR' });
    await qr.waitFor();
    assert.match(await qrText(qr), /^upi:\/\/pay\?pa=sharma\.kirana(@|%40)okbank&/);
    await assertNoReload(page);
  });

  it('saves settings with the cloud stopped and finds them in the cloud after the sync', async () => {
    const { owner, page } = await signedInStore();
    const settings = new StoreSettingsScreen(page);
    await settings.open();
    await stack.stopCloud();
    try {
      await settings.currencyPreset('Tk (Taka Text)').click();
      await settings.field('Receipt Footer Text').fill('Dhonnobad!');
      await settings.rollPreset(58).click();
      await settings.save();
      assert.equal(
        await settings.banner.textContent(),
        'Settings saved locally! Currency "Tk" applied across offline terminal.',
      );
    } finally {
      await stack.startCloud();
    }
    assert.equal((await storeInCloud(owner)).currency, '₹', 'nothing reached the stopped cloud');

    const sync = page.getByRole('button', { name: /Sync \(1 waiting\)/ });
    await sync.click();
    const saved = await waitFor(async () => {
      const store = await storeInCloud(owner);
      return store.currency === 'Tk' ? store : null;
    }, 'the settings in the cloud');
    assert.equal(saved.receipt_footer, 'Dhonnobad!');
    assert.equal(saved.thermal_settings.paper_width, 58);
    await page.getByRole('button', { name: /Sync \(/ }).waitFor({ state: 'detached' });

    // A fresh start takes the record from the cloud, which now holds the change.
    await page.reload();
    await settings.heading.waitFor();
    assert.equal(await settings.field('Custom Currency Symbol / Text *').inputValue(), 'Tk');
  });
});
