import { describe, expect, it } from 'vitest';
import {
  appendChanges,
  applyChanges,
  changesSinceCopy,
  MAX_LOGGED_CHANGES,
} from './productListChanges.js';

const tea = { id: 2, name: 'Tea' };
const log = { base: 'r1', revision: 'r2', changes: [[2, tea]] };

describe('appending to the log of edits', () => {
  it.each([
    [
      'continues a log that ends at the previous revision',
      log,
      'r2',
      [[3, null]],
      {
        base: 'r1',
        revision: 'r3',
        changes: [
          [2, tea],
          [3, null],
        ],
      },
    ],
    [
      'starts afresh from the previous revision when the log ends elsewhere',
      log,
      'r9',
      [[3, null]],
      {
        base: 'r9',
        revision: 'r3',
        changes: [[3, null]],
      },
    ],
    ['keeps no log without a previous revision', undefined, null, [[3, null]], null],
    ['keeps no log for a key whose order is not modelled', undefined, 'r2', [[[1, 2], null]], null],
  ])('%s', (_name, before, previous, edits, expected) => {
    expect(appendChanges(before, previous, 'r3', edits)).toEqual(expected);
  });

  it('drops the log beyond its limit', () => {
    const edits = Array.from({ length: MAX_LOGGED_CHANGES }, (_, i) => [i, null]);
    expect(appendChanges(undefined, 'r1', 'r2', edits)).not.toBeNull();
    expect(appendChanges(undefined, 'r1', 'r2', [...edits, [0, null]])).toBeNull();
  });
});

describe('the edits since a copy', () => {
  it.each([
    ['a current copy needs none', 'r2', 'r2', log, []],
    ['a log bridging copy and products gives its edits', 'r1', 'r2', log, log.changes],
    ['a log from another copy does not fit', 'r0', 'r2', log, null],
    ['a log that stops short does not fit', 'r1', 'r5', log, null],
    ['no log and an old copy do not fit', 'r1', 'r2', undefined, null],
  ])('%s', (_name, copyRevision, revision, stored, expected) => {
    expect(changesSinceCopy(stored, copyRevision, revision)).toEqual(expected);
  });
});

describe('applying edits in key order', () => {
  const list = () => [{ id: 1 }, { id: 5 }, { id: 'b' }];
  it.each([
    ['replaces a present record', [[5, { id: 5, v: 2 }]], [1, 5, 'b'], { id: 5, v: 2 }],
    ['inserts a number key among numbers', [[3, { id: 3 }]], [1, 3, 5, 'b']],
    ['inserts a text key after the numbers', [['a', { id: 'a' }]], [1, 5, 'a', 'b']],
    [
      'inserts at either end',
      [
        [0, { id: 0 }],
        ['c', { id: 'c' }],
      ],
      [0, 1, 5, 'b', 'c'],
    ],
    ['deletes a present record', [[5, null]], [1, 'b']],
    ['ignores a delete of an absent key, even in the other key type', [['5', null]], [1, 5, 'b']],
    [
      'applies edits in order',
      [
        [7, { id: 7 }],
        [7, null],
      ],
      [1, 5, 'b'],
    ],
  ])('%s', (_name, changes, ids, replaced) => {
    const records = applyChanges(list(), changes);
    expect(records.map((r) => r.id)).toEqual(ids);
    if (replaced) expect(records[1]).toEqual(replaced);
  });
});
