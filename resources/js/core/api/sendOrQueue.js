// A page's write with the offline fall-back, the one way back-office pages write.
//
//   const result = await sendOrQueue({ method: 'post', url: API.customers, data: form });
//   if (!result.ok) return window.alert(result.message); // refused, or not kept: nothing saved
//   show(result.data.customer);                          // the cloud's answer, or the device's
//   if (result.offline) showBanner('Saved on this terminal; it is sent when the cloud is back.');
//
// The write gets its client reference first and carries it as `client_ref`. Then:
// - the cloud answers 2xx: {ok: true, offline: false, data};
// - the cloud refuses it (4xx): {ok: false, refused: true, message, errors}; the cloud's first
//   error is the message and nothing is stored or queued;
// - no answer, a 5xx or the relay's offline answer (and always while the terminal works
//   offline): the same request, with the same reference, goes to the local API emulator, which
//   writes the device store and queues it: {ok: true, offline: true, data} with the emulator's
//   answer. When the emulator cannot keep it (no rule for this write, or the device store
//   refused the write): {ok: false, message}. Nothing answers ok for a write that was not kept.
// - a 401 ends the session (the client then opens the sign-in page): {ok: false, message}.
// A caller that must know the reference before the call (a due payment's "DUE-" id) passes it
// as `clientRef`; `keepOnDevice` keeps a write on the device under a reference already sent.
import apiClient from './apiClient.js';
import { failureKind, firstErrorMessage } from './cloudAnswers.js';
import { newClientRef, withClientRef } from './clientRef.js';
import { offlineTransport } from './offlineTransport.js';
import { shouldRouteOffline } from './operatingMode.js';

// Longer than the relay's own limit (25 s), whose offline answer then arrives first.
const WRITE_TIME_LIMIT_MS = 30000;

export const NOT_KEPT_MESSAGE =
  'This change could not be saved on this terminal, so nothing was saved. Please try again.';
export const REFUSED_MESSAGE = 'The cloud refused this change.';
export const SESSION_ENDED_MESSAGE = 'Your session has ended. Please sign in again.';

function refusal(response) {
  return {
    ok: false,
    refused: true,
    message: firstErrorMessage(response?.data, REFUSED_MESSAGE),
    errors: response?.data?.errors ?? null,
  };
}

export async function keepOnDevice({ method = 'post', url, data = {}, params, clientRef }) {
  const body = withClientRef(data, clientRef);
  try {
    const response = await offlineTransport({
      method: method.toLowerCase(),
      url,
      params,
      data: JSON.stringify(body),
    });
    if (response.data?.status === 'error')
      return { ok: false, message: response.data.message || NOT_KEPT_MESSAGE, clientRef };
    return { ok: true, offline: true, data: response.data, clientRef };
  } catch {
    return { ok: false, message: NOT_KEPT_MESSAGE, clientRef };
  }
}

export async function sendOrQueue({
  method = 'post',
  url,
  data = {},
  params,
  clientRef = newClientRef(),
} = {}) {
  const request = { method: method.toLowerCase(), url, data, params, clientRef };
  if (shouldRouteOffline()) return keepOnDevice(request);
  try {
    const response = await apiClient.request({
      method: request.method,
      url,
      params,
      data: withClientRef(data, clientRef),
      cloudOnly: true,
      timeout: WRITE_TIME_LIMIT_MS,
    });
    if (response.data?.status === 'error') return { ...refusal(response), clientRef };
    return { ok: true, offline: false, data: response.data, clientRef };
  } catch (error) {
    const kind = failureKind(error);
    if (kind === 'refused') return { ...refusal(error.response), clientRef };
    if (kind === 'unauthorised') return { ok: false, message: SESSION_ENDED_MESSAGE, clientRef };
    return keepOnDevice(request);
  }
}
