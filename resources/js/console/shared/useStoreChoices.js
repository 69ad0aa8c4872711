// The stores as choices for filters and forms: the first 100 stores the cloud lists, as
// {value, label, currency} with the id as text.
import { useEffect, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { readFromCloud } from './cloudCalls.js';

export function storeChoicesOf(body) {
  const stores = Array.isArray(body?.data) ? body.data : [];
  return stores.map((store) => ({
    value: String(store.id),
    label: store.name || String(store.id),
    currency: store.currency,
  }));
}

export function useStoreChoices() {
  const [choices, setChoices] = useState([]);
  useEffect(() => {
    let current = true;
    readFromCloud(API.platformStores, { per_page: 100 }).then((result) => {
      if (!current) return;
      if (result.ok) setChoices(storeChoicesOf(result.data));
      else console.error('Console store choices failed to load:', result.message);
    });
    return () => {
      current = false;
    };
  }, []);
  return choices;
}
