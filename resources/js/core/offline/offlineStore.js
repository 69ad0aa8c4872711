// The browser-side store: the only module that touches IndexedDB and the session keys. Reads
// never reject (an empty list or null); single-record saves reject so pages can report them.
export {
  initDb,
  dropCachedConnection,
  NO_DATABASE_MESSAGE,
  BLOCKED_MESSAGE,
  REPLACED_MESSAGE,
  databaseNotice,
  onDatabaseNotice,
} from './db.js';
export { DB_NAME, DB_VERSION, STORES } from './schema.js';
export {
  cacheProducts,
  cacheCategories,
  cacheBrands,
  cacheCustomers,
  getCachedProducts,
  getFirstCachedProducts,
  getCachedProductsWithIds,
  findCachedProducts,
  getCachedCategories,
  getCachedBrands,
  getCachedCustomers,
  getFirstCachedCustomers,
  saveOfflineProduct,
  saveOfflineCategory,
  saveOfflineBrand,
  saveOfflineCustomer,
  deleteOfflineProduct,
  deleteOfflineCategory,
  deleteOfflineBrand,
  deleteOfflineCustomer,
} from './masterData.js';
export {
  catalogueRevisionScope,
  getCatalogueRevision,
  replaceCatalogue,
  readChangeSet,
  applyCatalogueChanges,
  withEdits,
} from './catalogueCache.js';
export {
  saveOfflineOrder,
  getAllOfflineOrders,
  getPendingOfflineOrders,
  removeOfflineOrder,
  removeOfflineOrders,
} from './offlineOrders.js';
export {
  queueOfflineMutation,
  getPendingOfflineMutations,
  updateOfflineMutation,
  removeOfflineMutation,
  saveOfflineDuePayment,
  getPendingOfflineDuePayments,
  removeOfflineDuePayment,
} from './queues.js';
export { saveCachedSetting, getCachedSetting, seedDefaultOfflineData } from './settings.js';
export { takeInvoiceSequence } from './invoiceSequence.js';
export { currentQueueOwner, isSendableBy, isImportable } from './queueOwner.js';
export {
  settleSentWork,
  getReplacedLocalIds,
  getIdMappings,
  addSyncNotice,
  getSyncNotices,
  removeSyncNotice,
} from './syncRecords.js';
export { applySaleToCaches } from './saleEffects.js';
export {
  STORAGE_KEYS,
  TOTAL_OFFLINE_MODE,
  readLocal,
  writeLocal,
  removeLocal,
  readLocalJson,
  writeLocalJson,
  getAuthToken,
  getAuthUser,
  getAuthStore,
  setAuthToken,
  setAuthUser,
  setAuthStore,
  removeAuthUser,
  removeAuthStore,
  clearSession,
  getOperatingMode,
  enterTotalOfflineMode,
  leaveTotalOfflineMode,
  getCloudApiUrl,
  setCloudApiUrl,
  getCheckoutTimeLimitMs,
} from './localKeys.js';
