// The relay carries the cloud's sign-in and a sale: vesk-serve with VESK_CLOUD_API_URL pointing at
// a real vesk-cloud, driven through the loopback server's /api exactly as the front-end calls it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { startServe } from '../shell/serve.mjs';
import { freePort, startStack } from '../support/stack.mjs';
import { apiClient, saleOrder } from './relayApi.mjs';

describe('relay to vesk-cloud', () => {
  let stack;
  let relay;
  let cloud;

  before(async () => {
    stack = await startStack({ seedDemo: 200 });
    relay = apiClient(`${stack.serveUrl}/api`);
    cloud = apiClient(stack.cloudUrl);
  });
  after(() => stack?.close());

  async function signIn(client) {
    const answer = await client.post('/v1/auth/login', stack.demo);
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    return answer.body;
  }

  test('sign-in answers token, user and store through the relay', async () => {
    const wrong = await relay.post('/v1/auth/login', { ...stack.demo, password: 'not-it' });
    assert.equal(wrong.status, 422);
    assert.ok(wrong.body.errors.email[0]);

    const session = await signIn(relay);
    assert.equal(session.token.length, 64);
    assert.equal(session.user.rank, 'Admin');
    assert.equal(session.store.pos_quick_add_item, true);

    const me = await relay.withToken(session.token).get('/v1/auth/me');
    assert.equal(me.status, 200);
    assert.equal(me.body.user.email, stack.demo.email);

    assert.equal((await relay.get('/v1/auth/me')).status, 401);
  });

  test('a sale goes through once, even when it is sent again and uploaded later', async () => {
    const session = await signIn(relay);
    const store = relay.withToken(session.token);
    const { products } = (await store.get('/v1/vendor/products')).body;
    assert.equal(products.length, 200);
    const product = products.find((p) => p.stock >= 3);

    const invoice = `INV-0001-${String(Date.now()).slice(-6)}`;
    const order = saleOrder(invoice, product, 2);
    const sold = await store.post('/v1/vendor/pos/checkout', order);
    assert.equal(sold.status, 200, JSON.stringify(sold.body));
    assert.equal(sold.body.status, 'success');
    assert.equal(sold.body.order.inv_id, invoice);

    // The answer was "lost": the counter retries, then the offline queue uploads it too.
    assert.equal((await store.post('/v1/vendor/pos/checkout', order)).status, 200);
    const upload = await store.post('/v1/vendor/pos/sync-offline', {
      orders: [{ ...order, created_at: new Date().toISOString() }],
    });
    assert.equal(upload.body.status, 'success');
    assert.deepEqual(
      upload.body.synced.map((s) => s.offline_id),
      [invoice],
    );

    const direct = cloud.withToken((await signIn(cloud)).token);
    const orders = (await direct.get(`/v1/vendor/orders?search=${invoice}`)).body.orders;
    assert.equal(orders.total, 1);
    const after = (await direct.get(`/v1/vendor/products/${product.id}`)).body.product;
    assert.equal(after.stock, product.stock - 2);
  });

  test('the relay answers offline while the cloud is down, and the cloud keeps its data', async () => {
    const session = await signIn(relay);
    await stack.stopCloud();
    const offline = await relay.withToken(session.token).get('/v1/vendor/products');
    assert.equal(offline.status, 503);
    assert.equal(offline.body.offline, true);

    await stack.startCloud();
    const again = relay.withToken(session.token);
    assert.equal((await again.get('/v1/auth/me')).status, 200);
    // Restarting with --seed-demo does not seed a second store or more products.
    assert.equal((await again.get('/v1/vendor/products')).body.products.length, 200);

    assert.equal((await again.post('/v1/auth/logout')).status, 200);
    assert.equal((await again.get('/v1/auth/me')).status, 401);
  });
});

describe('relay without its cloud', () => {
  test('vesk-serve names the cause on stderr once, without the credentials of the address', async () => {
    const port = await freePort(); // nothing listens there: every connection is refused
    const serve = await startServe({
      cloudApiUrl: `http://vesk:secret-pass@127.0.0.1:${port}/api`,
    });
    const relay = apiClient(`${serve.url}/api`);
    for (const path of ['/v1/auth/me', '/v1/vendor/products', '/v1/auth/me'])
      assert.equal((await relay.get(path)).status, 503);
    await serve.stop();
    assert.equal(
      serve.stderr(),
      `Relay answers offline: connection refused (http://127.0.0.1:${port})\n`,
    );
  });
});
