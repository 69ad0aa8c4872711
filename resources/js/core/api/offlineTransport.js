// axios adapter that answers a request with the local API emulator instead of the network. The
// emulator, with the whole device store behind it, loads with the first offline request.
import { loadOfflineApiRouter } from '../offline/onDemand.js';
import { OFFLINE_ANSWER } from './cloudAnswers.js';

// `answeredLocally` tells callers that the device, not the cloud, gave this answer.
function answer(config, status, statusText, data, headers = {}) {
  return { data, status, statusText, headers, config, request: null, answeredLocally: true };
}

// A thrown emulator error becomes a status-400 answer whose body has `status` "error", which
// resolves: callers read it like any other answer. A write the emulator has no rule for is
// answered like an unreachable cloud (status 503, the offline body) and rejects, so no page is
// told that a write was kept while nothing was stored or queued.
export async function offlineTransport(config) {
  let data;
  try {
    const { offlineApiRouter } = await loadOfflineApiRouter();
    data = await offlineApiRouter(config);
  } catch (error) {
    if (error?.offlineAnswer) {
      const response = answer(config, 503, 'Service Unavailable', { ...OFFLINE_ANSWER });
      throw Object.assign(new Error(OFFLINE_ANSWER.message), {
        isAxiosError: true,
        config,
        response,
      });
    }
    console.error('Offline API router error:', error);
    return answer(config, 400, 'Bad Request', { status: 'error', message: error?.message });
  }
  return answer(config, 200, 'OK', data, { 'content-type': 'application/json' });
}
