// The two classification lists of the catalogue, categories and brands: the same record shape
// and page, with their own paths, cache operations and texts.
import { API } from '../../core/api/apiPaths.js';
import {
  deleteOfflineBrand,
  deleteOfflineCategory,
  saveOfflineBrand,
  saveOfflineCategory,
} from '../../core/offline/offlineStore.js';

function kind({
  key,
  answerKey,
  title,
  path,
  recordPath,
  placeholder,
  saveOffline,
  deleteOffline,
}) {
  const lower = title.toLowerCase();
  return {
    key,
    answerKey,
    path,
    recordPath,
    saveOffline,
    deleteOffline,
    placeholder,
    switchLabel: (count) => `${key === 'categories' ? 'Categories' : 'Brands'} (${count})`,
    addLabel: `Add ${title}`,
    emptyText: `No ${key} defined yet. Click "Add ${title}" to create one.`,
    dialogTitle: (editing) => `${editing ? 'Edit' : 'Create'} ${title}`,
    confirmDelete: `Are you sure you want to delete this ${lower}?`,
    messages: {
      created: `${title} created successfully.`,
      updated: `${title} updated successfully.`,
      createdLocally: `${title} created locally in offline mode.`,
      updatedLocally: `${title} updated locally in offline mode.`,
    },
  };
}

export const KINDS = {
  categories: kind({
    key: 'categories',
    answerKey: 'category',
    title: 'Category',
    path: API.categories,
    recordPath: API.category,
    placeholder: 'e.g. Beverages',
    saveOffline: saveOfflineCategory,
    deleteOffline: deleteOfflineCategory,
  }),
  brands: kind({
    key: 'brands',
    answerKey: 'brand',
    title: 'Brand',
    path: API.brands,
    recordPath: API.brand,
    placeholder: 'e.g. Samsung',
    saveOffline: saveOfflineBrand,
    deleteOffline: deleteOfflineBrand,
  }),
};
