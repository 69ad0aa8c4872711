import { describe, expect, it } from 'vitest';
import { logTagTone } from './logTags.js';

describe('audit log tag colour', () => {
  it.each([
    ['SYNC_SUCCESSFUL', 'dark'],
    ['SYNC_DELETED', 'dark'],
    ['INVOICE_DELETED', 'red'],
    ['ORDER_CANCELLED', 'red'],
    ['STORE_CREATED', 'green'],
    ['USER_ACTIVATED', 'green'],
    ['STORE_UPDATED', 'blue'],
    ['PRODUCT_STATUS_CHANGED', 'blue'],
    [undefined, 'blue'],
  ])('%s is %s', (action, tone) => expect(logTagTone(action)).toBe(tone));
});
