// The device database's code, loaded on first use so that the first screen neither fetches nor
// runs it: the store module (and everything behind it) and the local API emulator. The session
// keys need none of it; they live in localKeys.js.
import { loadOnce } from '../loadOnce.js';

export const loadOfflineStore = loadOnce(() => import('./offlineStore.js'));

export const loadOfflineApiRouter = loadOnce(() => import('./offlineApiRouter.js'));
