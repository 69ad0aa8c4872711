// Work a signed-in page needs, started with the page itself instead of after its first render:
// the session check (with the HTTP client it needs), the page's code, the device database and
// the page's first list (for the counter, its catalogue). Their code is loaded here too, so the sign-in page never fetches it.
import apiClient from '../core/api/apiClient.js';
import { API } from '../core/api/apiPaths.js';
import { prefetchList } from '../core/api/useRemoteList.js';
import { getAuthToken } from '../core/offline/localKeys.js';
import { loadOfflineApiRouter, loadOfflineStore } from '../core/offline/onDemand.js';
import { startSessionCheck } from '../core/session/startupCheck.js';
import { preloadPath } from './AppRoutes.jsx';

const ignore = () => {};

// The list each book page shows first, unfiltered.
const FIRST_LISTS = {
  '/store/sales': API.orders,
  '/store/customers': API.customers,
  '/store/dues': API.customers,
  '/store/transactions': API.transactions,
};

export function warmStart(pathname) {
  if (!getAuthToken()) return; // without a session no signed-in page will show
  preloadPath(pathname);
  startSessionCheck(apiClient);
  loadOfflineStore()
    .then((store) => store.initDb())
    .catch(ignore);
  // What answers the page when the network drops, loaded now rather than in the background
  // fetch, which may not have reached it by then.
  loadOfflineApiRouter().catch(ignore);
  if (FIRST_LISTS[pathname]) prefetchList(FIRST_LISTS[pathname]);
  if (pathname === '/store/pos') {
    import('../pos/counter/catalogueLoad.js')
      .then((counter) => counter.startCatalogueLoad())
      .catch(ignore);
  }
}
