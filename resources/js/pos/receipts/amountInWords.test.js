import { describe, expect, it } from 'vitest';
import { amountInWords } from './amountInWords.js';

describe('amountInWords', () => {
  it.each([
    [20, 'Twenty Only'],
    [101, 'One Hundred and One Only'],
    [105000, 'One Lakh Five Thousand Only'],
    [
      123456789,
      'Twelve Crore Thirty Four Lakh Fifty Six Thousand Seven Hundred and Eighty Nine Only',
    ],
    [0, 'Zero Only'],
    [0.99, 'Zero Only'],
    [106.2, 'One Hundred and Six Only'],
    [1, 'One Only'],
    [11, 'Eleven Only'],
    [15, 'Fifteen Only'],
    [19, 'Nineteen Only'],
    [30, 'Thirty Only'],
    [47, 'Forty Seven Only'],
    [90, 'Ninety Only'],
    [99, 'Ninety Nine Only'],
    [100, 'One Hundred Only'],
    [1000, 'One Thousand Only'],
    [100000, 'One Lakh Only'],
    [10000000, 'One Crore Only'],
    [10000001, 'One Crore and One Only'],
    [1010, 'One Thousand and Ten Only'],
    [
      999999999,
      'Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred and Ninety Nine Only',
    ],
    // Above 99 crore the crore count is itself written in words.
    [
      1234567890,
      'One Hundred and Twenty Three Crore Forty Five Lakh Sixty Seven Thousand Eight Hundred and Ninety Only',
    ],
    [1000000000, 'One Hundred Crore Only'],
    [250000000000, 'Twenty Five Thousand Crore Only'],
    ['250', 'Two Hundred and Fifty Only'],
  ])('%s -> %s', (amount, words) => {
    expect(amountInWords(amount)).toBe(words);
  });

  it.each([[-1], [-0.5], [-250]])('negative %s gives empty words', (amount) => {
    expect(amountInWords(amount)).toBe('');
  });

  it.each([[NaN], ['abc'], [undefined], [Infinity]])(
    'non-number %s gives empty words',
    (amount) => {
      expect(amountInWords(amount)).toBe('');
    },
  );
});
