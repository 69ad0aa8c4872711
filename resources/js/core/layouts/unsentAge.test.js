import { describe, expect, it } from 'vitest';
import { unsentAge } from './unsentAge.js';

const NOW = Date.UTC(2026, 11, 16, 12);
const HOUR = 3600000;

describe('the age of the oldest unsent sale', () => {
  it.each([
    [null, null],
    [NOW - 5 * 60000, { text: 'oldest unsent: 5 min', level: 'normal' }],
    [NOW - 3 * HOUR, { text: 'oldest unsent: 3 h', level: 'normal' }],
    [NOW - 12 * HOUR + 60000, { text: 'oldest unsent: 11 h', level: 'normal' }],
    [NOW - 12 * HOUR, { text: 'oldest unsent: 12 h', level: 'amber' }],
    [NOW - 24 * HOUR, { text: 'oldest unsent: 24 h', level: 'red' }],
    [NOW - 50 * HOUR, { text: 'oldest unsent: 2 d', level: 'red' }],
    [NOW + HOUR, { text: 'oldest unsent: 0 min', level: 'normal' }],
  ])('made at %s shows %j', (oldestAt, expected) => {
    expect(unsentAge(oldestAt, NOW)).toEqual(expected);
  });
});
