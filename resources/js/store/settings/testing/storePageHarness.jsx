// Test harness of the store settings pages: the real session, theme and synchronisation
// contexts, API client, page write path, emulator and device store; only the network is faked
// by a small cloud.
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { AxiosError } from 'axios';
import { vi } from 'vitest';
import { loadHttpClient } from '../../../core/api/apiClient.js';
import { OFFLINE_ANSWER } from '../../../core/api/cloudAnswers.js';
import { getPendingOfflineMutations } from '../../../core/offline/offlineStore.js';
import { AuthProvider } from '../../../core/session/AuthContext.jsx';
import { SyncProvider } from '../../../core/sync/SyncContext.jsx';
import { ThemeProvider } from '../../../core/theme/ThemeContext.jsx';

export const USER = { id: 2, name: 'Asha', rank: 'Admin', store_id: 7 };

function reply(config, status, data) {
  const response = { data, status, statusText: String(status), headers: {}, config };
  if (status < 400) return response;
  throw new AxiosError('Request failed', 'ERR_BAD_RESPONSE', config, null, response);
}

// A cloud holding one store record. `answerWrite(method, url, body)` decides each write: return
// {status, data} to answer, or nothing to save the body into the record and answer success.
// `down()` makes every call go unanswered, as with the relay's offline answer. `messages` is the
// store's list of gateway deliveries.
export function fakeCloud(initialStore, answerWrite = () => undefined) {
  const cloud = { store: { ...initialStore }, messages: [], writes: [], isDown: false };
  cloud.down = () => (cloud.isDown = true);
  cloud.adapter = async (config) => {
    if (cloud.isDown) return reply(config, 503, { ...OFFLINE_ANSWER });
    const method = config.method.toLowerCase();
    if (method === 'get' && config.url.includes('/whatsapp/messages'))
      return reply(config, 200, { status: 'success', messages: cloud.messages });
    if (method === 'get')
      return reply(config, 200, { status: 'success', user: USER, store: cloud.store });
    // The session registers this device as a terminal of the store; not a write of the page.
    if (config.url.endsWith('/terminals'))
      return reply(config, 200, { status: 'success', terminal: { code: '01' } });
    const body = JSON.parse(config.data ?? '{}');
    cloud.writes.push({ method, url: config.url, body });
    const answer = answerWrite(method, config.url, body);
    if (answer) return reply(config, answer.status, answer.data);
    const { client_ref: _ref, ...fields } = body;
    cloud.store = { ...cloud.store, ...fields };
    return reply(config, 200, { status: 'success', store: cloud.store });
  };
  return cloud;
}

// Each test file starts its tests on a fresh device database (useFreshDatabase in beforeEach).
// Signs in as USER of `store` (kept in auth_store as the page found it) and renders the page once
// the session check at start-up has brought the cloud's copy of the record.
export async function openStorePage(Page, { store, cloud }) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
  localStorage.setItem('auth_token', 'cloud-token');
  localStorage.setItem('auth_user', JSON.stringify(USER));
  localStorage.setItem('auth_store', JSON.stringify(store));
  (await loadHttpClient()).defaults.adapter = cloud.adapter;
  const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
  const user = userEvent.setup();
  render(
    <ThemeProvider>
      <AuthProvider>
        <SyncProvider>
          <Page />
        </SyncProvider>
      </AuthProvider>
    </ThemeProvider>,
  );
  await act(() => cloud.sessionChecked);
  await screen.findByRole('heading', { level: 1 });
  return { user, alert };
}

export const storedStore = () => JSON.parse(localStorage.getItem('auth_store'));
export const queuedWrites = () => getPendingOfflineMutations();

// Everything the front-end keeps in localStorage, as one text, to look for a secret in.
export function everythingInLocalStorage() {
  return Object.keys(localStorage)
    .map((key) => `${key}=${localStorage.getItem(key)}`)
    .join('\n');
}
