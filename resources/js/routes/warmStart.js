// Work a signed-in page needs, started with the page itself, in parallel with the session check
// and the first render instead of after them: the page's code, the device database and, for the
// counter, its lists.
import { initDb } from '../core/offline/db.js';
import { getAuthToken } from '../core/offline/localKeys.js';
import { startCatalogueLoad } from '../pos/counter/catalogueLoad.js';
import { preloadPath } from './AppRoutes.jsx';

export function warmStart(pathname) {
  if (!getAuthToken()) return; // without a session no signed-in page will show
  preloadPath(pathname);
  initDb().catch(() => {});
  if (pathname === '/store/pos') startCatalogueLoad();
}
