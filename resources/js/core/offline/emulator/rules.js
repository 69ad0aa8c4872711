// The emulator's rule table, tried in order. A rule matches when the path contains its text
// and it answers the request's method (null: any method); the first match answers.
import {
  deleteOfflineBrand,
  deleteOfflineCategory,
  getCachedBrands,
  getCachedCategories,
  saveOfflineBrand,
  saveOfflineCategory,
} from '../masterData.js';
import { cashRules } from './cashRules.js';
import { customerRules } from './customerRules.js';
import { masterDataRules } from './masterDataRules.js';
import { productRules } from './productRules.js';
import { salesRules } from './salesRules.js';
import { currentSession, storeRecordAnswer, updateStoreRecord, upiPayload } from './storeRules.js';

const isStorePath = (path) => path.includes('/vendor/store') || path.includes('/vendor/settings');

export const rules = [
  { matches: (path) => path.includes('/auth/me'), methods: null, answer: currentSession },
  {
    matches: (path) => path.includes('/auth/logout'),
    methods: null,
    answer: () => ({ status: 'success' }),
  },
  {
    matches: (path) => isStorePath(path) && path.includes('/upi-payload'),
    methods: null,
    answer: upiPayload,
  },
  { matches: isStorePath, methods: ['get'], answer: storeRecordAnswer },
  { matches: isStorePath, methods: ['put', 'post'], answer: updateStoreRecord },
  {
    matches: (path) => path.includes('/vendor/staffs'),
    methods: null,
    answer: () => ({ status: 'success', staffs: [] }),
  },
  ...productRules,
  ...masterDataRules({
    path: '/vendor/categories',
    collection: 'categories',
    singular: 'category',
    remove: deleteOfflineCategory,
    save: saveOfflineCategory,
    listAnswer: async () => ({ status: 'success', categories: await getCachedCategories() }),
  }),
  ...masterDataRules({
    path: '/vendor/brands',
    collection: 'brands',
    singular: 'brand',
    remove: deleteOfflineBrand,
    save: saveOfflineBrand,
    listAnswer: async () => ({ status: 'success', brands: await getCachedBrands() }),
  }),
  ...customerRules,
  ...salesRules,
  ...cashRules,
  { matches: () => true, methods: null, answer: () => ({ status: 'success', data: [] }) },
];
