// Store record writes answered on the device: the gateway endpoint rule the cloud applies too
// (one table of cases for both), and secrets that never rest on the device.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineApiRouter } from '../offlineApiRouter.js';
import * as deviceStore from '../offlineStore.js';
import { useFreshDatabase } from '../testing/freshDatabase.js';
import { ENDPOINT_REFUSED } from './storeRules.js';

const ENDPOINTS = JSON.parse(
  readFileSync(
    path.resolve(__dirname, '../../../../../tests/cases/whatsapp_endpoints.json'),
    'utf8',
  ),
).cases;

const STORE = { id: 7, name: 'Corner Mart', currency: '₹', gateway_secret_set: true };

const put = (url, body) =>
  offlineApiRouter({
    method: 'put',
    url,
    data: JSON.stringify({ ...body, client_ref: 'mut_1_abc' }),
  });

beforeEach(() => {
  useFreshDatabase();
  localStorage.setItem('auth_store', JSON.stringify(STORE));
  localStorage.setItem('auth_user', JSON.stringify({ id: 2, store_id: 7 }));
});
afterEach(() => vi.restoreAllMocks());

describe('store record writes on the device', () => {
  it.each(ENDPOINTS.map((c) => [c.url, c.allowed]))(
    'takes the gateway endpoint %j: %s',
    async (url, allowed) => {
      const saving = put('/v1/vendor/settings/whatsapp', { whatsapp_api_url: url });
      if (allowed) {
        await expect(saving).resolves.toMatchObject({ status: 'success' });
        expect(JSON.parse(localStorage.getItem('auth_store')).whatsapp_api_url).toBe(url);
      } else {
        await expect(saving).rejects.toThrow(ENDPOINT_REFUSED);
        expect(JSON.parse(localStorage.getItem('auth_store'))).toEqual(STORE);
        expect(await deviceStore.getPendingOfflineMutations()).toEqual([]);
      }
    },
  );

  it.each([
    ['/v1/vendor/settings/gateway', { upi_id: 'corner@okbank', gateway_secret: 'sk_live_9' }],
    ['/v1/vendor/settings/whatsapp', { whatsapp_enabled: true, whatsapp_api_token: 'tok_9' }],
    [
      '/v1/vendor/settings',
      { name: 'Corner', gateway_secret: 'sk_live_9', whatsapp_api_token: 'tok_9' },
    ],
  ])('keeps and queues %s without its secrets', async (url, body) => {
    const answer = await put(url, body);
    const [queued] = await deviceStore.getPendingOfflineMutations();
    const cached = await deviceStore.getCachedSetting('store_settings');
    for (const kept of [
      answer.store,
      JSON.parse(localStorage.getItem('auth_store')),
      queued.data,
      cached,
    ]) {
      expect(kept).not.toHaveProperty('gateway_secret');
      expect(kept).not.toHaveProperty('whatsapp_api_token');
    }
    expect(queued).toMatchObject({ id: 'mut_1_abc', method: 'put', url });
    expect(answer.store).toMatchObject({ gateway_secret_set: true });
    expect(JSON.stringify(await deviceStore.getPendingOfflineMutations())).not.toMatch(/_9/);
  });
});
