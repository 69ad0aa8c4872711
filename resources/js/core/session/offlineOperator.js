// The fixed local user and store of the total-offline terminal.
export const OFFLINE_OPERATOR_EMAIL = 'operator@offline.vesk.local';

const DEFAULT_OFFLINE_STORE = {
  id: 1,
  name: 'Offline Retail Store',
  currency: '₹',
  address: 'Offline Local POS Terminal',
  phone: '',
  balance: 0,
  role: 'Owner',
};

export function buildOfflineOperator() {
  return {
    id: 1,
    name: 'Offline Store Operator',
    email: OFFLINE_OPERATOR_EMAIL,
    role: 'Admin',
    rank: 'Vendor',
    isOfflineMode: true,
  };
}

// A store record kept from an earlier session overrides the defaults, so the terminal keeps its
// name, currency and cash balance across offline sign-ins.
export function buildOfflineStore(storedStore) {
  const stored = storedStore && typeof storedStore === 'object' ? storedStore : {};
  return { ...DEFAULT_OFFLINE_STORE, ...stored, name: stored.name || DEFAULT_OFFLINE_STORE.name };
}
