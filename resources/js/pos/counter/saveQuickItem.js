// Saving a quick item: the cloud (or the local engine) makes the product; the cache gets a copy.
import apiClient from '../../core/api/apiClient.js';
import { saveOfflineProduct } from '../../core/offline/offlineStore.js';

export async function saveQuickItem(payload) {
  const { data } = await apiClient.post('/v1/vendor/products', payload);
  if (!data?.product) throw new Error(data?.message || 'Unable to save item.');
  try {
    await saveOfflineProduct(data.product);
  } catch {
    // The product exists where it was made; the cache catches up at the next catalogue load.
  }
  return data.product;
}

export function quickItemErrorMessage(error) {
  return error?.response?.data?.message || error?.message || 'Error creating quick item';
}
