// WhatsApp through the store's own gateway, end to end: the page saves the gateway, vesk-cloud
// posts each sale's receipt to it in the background, and the page lists what was delivered and
// what the gateway refused, with its reason. The token never rests in the browser.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { cloudCall } from '../session/fixtures.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { waitFor } from '../support/waitFor.mjs';
import { startStack } from '../support/stack.mjs';
import { registerStore, signIn, WhatsAppScreen } from './screens.mjs';
import { sellToCustomer, startGateway } from './whatsappGateway.mjs';

const TOKEN = 'tok-e2e-NeverInTheBrowser';

let stack;
let browser;
let gateway;

before(async () => {
  stack = await startStack({ seedDemo: 0 });
  browser = await launchBrowser();
  gateway = await startGateway();
});

after(async () => {
  await browser?.close();
  await stack?.close();
  await gateway?.close();
});

describe('WhatsApp through the store gateway', { timeout: 120000 }, () => {
  it('posts each receipt once, lists it as sent, and a refusal as failed with its reason', async () => {
    const owner = await registerStore(stack);
    const product = (
      await cloudCall(stack, 'POST', '/v1/vendor/products', {
        token: owner.token,
        body: { name: 'Toor Dal 1kg', price: 145, stock: 40 },
      })
    ).body.product;
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await signIn(page, stack, owner);
    const whatsapp = new WhatsAppScreen(page);
    await whatsapp.open();
    await page.getByRole('switch', { name: 'Enable WhatsApp Messaging' }).click();
    await whatsapp.method(/Custom Cloud \/ Gateway API/).click();
    await whatsapp.field('API Endpoint URL').fill(gateway.url);
    await whatsapp.field('API Secret / Bearer Token').fill(TOKEN);
    await whatsapp.save();
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }));
    assert.ok(!stored.includes(TOKEN), 'the token is kept in the browser');

    await sellToCustomer(stack, owner, product, 'INV-0001-01-000001');
    await waitFor(() => gateway.received.length === 1, 'the receipt at the gateway');
    const [receipt] = gateway.received;
    assert.equal(receipt.path, '/send');
    assert.equal(receipt.authorization, `Bearer ${TOKEN}`);
    assert.equal(receipt.body.to, '919876543210');
    assert.match(
      receipt.body.message,
      /\*INVOICE #INV-0001-01-000001\* from \*Sharma Kirana Store\*/,
    );
    assert.match(receipt.body.message, /Total: ₹ 145\.00/);
    // The same sale sent again by a terminal that missed the answer is not announced again.
    await sellToCustomer(stack, owner, product, 'INV-0001-01-000001');

    gateway.status = 401;
    gateway.answer = { error: 'token expired' };
    await sellToCustomer(stack, owner, product, 'INV-0001-01-000002');
    await waitFor(() => gateway.received.length === 2, 'the second receipt at the gateway');

    const list = page.getByRole('table');
    const rows = () => list.getByRole('row').filter({ hasText: 'Sales receipt' });
    await waitFor(async () => {
      await page.getByRole('button', { name: 'Refresh' }).click();
      return (
        (await rows().count()) === 2 && (await rows().first().textContent()).includes('Failed')
      );
    }, 'both deliveries on the page');
    const texts = await rows().allTextContents();
    assert.match(texts[0], /919876543210Failed.*HTTP 401.*token expired/);
    assert.match(texts[1], /919876543210Sent$/);
    // Refused, not retried; the repeated sale was never queued.
    await new Promise((r) => setTimeout(r, 2500));
    assert.equal(gateway.received.length, 2);
    await context.close();
  });
});
