import { describe, expect, it } from 'vitest';
import { nextProductStatus } from '../products/productRules.js';
import { nextStoreStatus } from '../stores/storeRules.js';
import { nextUserStatus } from '../users/userRules.js';

// Block or unblock: only an active record is blocked; every other status becomes active.
describe.each([
  ['store', nextStoreStatus, 'Blocked', ['Blocked', 'Suspended', 'Inactive', 'Pending']],
  ['user', nextUserStatus, 'Suspended', ['Suspended', 'Blocked', 'Inactive']],
  ['product', nextProductStatus, 'Blocked', ['Blocked', 'Inactive', '', undefined]],
])('%s status toggle', (_kind, next, blocked, others) => {
  it(`Active becomes ${blocked}`, () => expect(next('Active')).toBe(blocked));
  it.each(others)('%s becomes Active', (status) => expect(next(status)).toBe('Active'));
});
