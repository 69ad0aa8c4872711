// Saving and deleting a product; the unit of every save attempt is remembered for the next form.
import { API } from '../../core/api/apiPaths.js';
import { deleteOfflineProduct, saveOfflineProduct } from '../../core/offline/offlineStore.js';
import { rememberUnit } from './productForm.js';
import { deleteRecord, saveRecord } from './recordWrites.js';

const PRODUCT = {
  path: API.products,
  recordPath: API.product,
  answerKey: 'product',
  saveOffline: saveOfflineProduct,
  deleteOffline: deleteOfflineProduct,
  messages: {
    created: 'Product created successfully.',
    updated: 'Product updated successfully.',
    createdLocally: 'Product created locally in offline mode.',
    updatedLocally: 'Product updated locally in offline mode.',
  },
};

export function saveProduct(form, editing = null) {
  rememberUnit(form.unit);
  return saveRecord(PRODUCT, form, editing);
}

export function deleteProduct(product) {
  return deleteRecord(PRODUCT, product);
}
