// The emulator's rule table, tried in order. A rule matches when the path contains its text
// and it answers the request's method (null: any method); the first match answers.
import { API } from '../../api/apiPaths.js';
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
import { NoLocalRule } from './request.js';
import { salesRules } from './salesRules.js';
import { currentSession, storeRecordAnswer, updateStoreRecord, upiPayload } from './storeRules.js';

const isStorePath = (path) => path.includes(API.store) || path.includes(API.settings);

export const rules = [
  { matches: (path) => path.includes(API.me), methods: null, answer: currentSession },
  {
    matches: (path) => path.includes(API.logout),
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
    matches: (path) => path.includes(API.staffs),
    methods: ['get'],
    answer: () => ({ status: 'success', staffs: [] }),
  },
  ...productRules,
  ...masterDataRules({
    path: API.categories,
    collection: 'categories',
    singular: 'category',
    remove: deleteOfflineCategory,
    save: saveOfflineCategory,
    listAnswer: async () => ({ status: 'success', categories: await getCachedCategories() }),
  }),
  ...masterDataRules({
    path: API.brands,
    collection: 'brands',
    singular: 'brand',
    remove: deleteOfflineBrand,
    save: saveOfflineBrand,
    listAnswer: async () => ({ status: 'success', brands: await getCachedBrands() }),
  }),
  ...customerRules,
  ...salesRules,
  ...cashRules,
  // Reads of anything else get an empty answer; a write nothing above handles is answered as
  // offline, so no page is told it was kept while nothing was stored or queued.
  {
    matches: () => true,
    methods: ['get', 'head', 'options'],
    answer: () => ({ status: 'success', data: [] }),
  },
  {
    matches: () => true,
    methods: null,
    answer: () => {
      throw new NoLocalRule();
    },
  },
];
