// Saving a quick item: the cloud makes the product, or, without an answer from it, the device
// does and queues it for the cloud. The product cache gets a copy either way.
import { API } from '../../core/api/apiPaths.js';
import { sendOrQueue } from '../../core/api/sendOrQueue.js';
import { saveOfflineProduct } from '../../core/offline/offlineStore.js';

export async function saveQuickItem(payload) {
  const result = await sendOrQueue({ method: 'post', url: API.products, data: payload });
  if (!result.ok) throw new Error(result.message);
  const product = result.data?.product;
  if (!product) throw new Error(result.data?.message || 'Unable to save item.');
  if (!result.offline) {
    try {
      await saveOfflineProduct(product);
    } catch {
      // The product exists in the cloud; the cache catches up at the next catalogue load.
    }
  }
  return product;
}

export function quickItemErrorMessage(error) {
  return error?.message || 'Error creating quick item';
}
