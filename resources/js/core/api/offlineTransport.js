// axios adapter that answers a request with the local API emulator instead of the network. The
// emulator, with the whole device store behind it, loads with the first offline request.
import { loadOfflineApiRouter } from '../offline/onDemand.js';

// Resolves in both cases: a thrown emulator error becomes a status-400 answer whose body has
// `status` "error", which callers read like any other answer.
export async function offlineTransport(config) {
  try {
    const { offlineApiRouter } = await loadOfflineApiRouter();
    const data = await offlineApiRouter(config);
    return {
      data,
      status: 200,
      statusText: 'OK',
      headers: { 'content-type': 'application/json' },
      config,
      request: null,
    };
  } catch (error) {
    console.error('Offline API router error:', error);
    return {
      data: { status: 'error', message: error?.message },
      status: 400,
      statusText: 'Bad Request',
      headers: {},
      config,
      request: null,
    };
  }
}
