import { describe, expect, it } from 'vitest';
import { shortcutAction } from './keyMap.js';

const idle = {
  cartHasLines: false,
  hasParkedBills: false,
  paymentOpen: false,
  paymentMethod: 'Cash',
  receiptOpen: false,
  suggestionsOpen: false,
  directoryOpen: false,
  quickItemOpen: false,
  shortcutsOpen: false,
  hasLastOrder: false,
};
const billing = { ...idle, cartHasLines: true };
const paying = { ...billing, paymentOpen: true };

describe('key map', () => {
  it.each([
    ['Ctrl+K', { key: 'k', ctrlKey: true }, idle, 'focusSearch'],
    ['Meta+Shift+K', { key: 'K', metaKey: true, shiftKey: true }, idle, 'focusSearch'],
    ['F2', { key: 'F2' }, idle, 'focusSearch'],
    [
      'Ctrl+Enter with the receipt open',
      { key: 'Enter', ctrlKey: true },
      { ...idle, receiptOpen: true },
      'print',
    ],
    ['Ctrl+Enter with an empty cart', { key: 'Enter', ctrlKey: true }, idle, 'noop'],
    ['Ctrl+Enter while billing', { key: 'Enter', ctrlKey: true }, billing, 'openPaymentCash'],
    [
      'Ctrl+NumpadEnter while paying',
      { key: 'Enter', code: 'NumpadEnter', ctrlKey: true },
      paying,
      'confirmPayment',
    ],
    ['Ctrl+line feed while paying', { key: '\n', ctrlKey: true }, paying, 'confirmPayment'],
    ['Enter while paying', { key: 'Enter', code: 'Enter' }, paying, 'confirmPayment'],
    ['Shift+Enter while paying', { key: 'Enter', shiftKey: true }, paying, null],
    ['Enter while billing belongs to the search bar', { key: 'Enter' }, billing, null],
    ['F1', { key: 'F1' }, idle, 'toggleShortcuts'],
    ['F4', { key: 'F4' }, idle, 'openDirectory'],
    ['F8 with lines', { key: 'F8' }, billing, 'parkBill'],
    [
      'F8 with an empty cart and parked bills',
      { key: 'F8' },
      { ...idle, hasParkedBills: true },
      'recallLastParked',
    ],
    ['F8 with nothing parked', { key: 'F8' }, idle, 'noop'],
    ['F9 while billing', { key: 'F9' }, billing, 'openPaymentCash'],
    ['F9 with the dialog open on Cash', { key: 'F9' }, paying, 'confirmPayment'],
    [
      'F9 with the dialog open on UPI',
      { key: 'F9' },
      { ...paying, paymentMethod: 'UPI' },
      'openPaymentCash',
    ],
    ['F9 with an empty cart', { key: 'F9' }, idle, 'noop'],
    ['F10 while billing', { key: 'F10' }, billing, 'openPaymentLast'],
    ['F10 with an empty cart', { key: 'F10' }, idle, 'noop'],
    ['F12 after a sale', { key: 'F12' }, { ...idle, hasLastOrder: true }, 'openReceipt'],
    ['F12 before any sale', { key: 'F12' }, idle, 'noop'],
    ['a letter', { key: 'a' }, billing, null],
    ['ArrowDown', { key: 'ArrowDown' }, billing, null],
  ])('%s', (_name, event, state, expected) => {
    expect(shortcutAction(event, state)).toBe(expected);
  });

  it.each([
    [{ key: 'F8' }, 'noop'],
    [{ key: 'Escape' }, 'noop'],
    [{ key: 'Enter' }, 'noop'],
    [{ key: 'a' }, null],
  ])('swallows %o while the sale is being completed', (event, expected) => {
    expect(shortcutAction(event, { ...paying, processing: true })).toBe(expected);
  });

  it.each([
    [{ ...paying, suggestionsOpen: true }, 'closeSuggestions'],
    [{ ...paying, receiptOpen: true, directoryOpen: true }, 'closeReceipt'],
    [{ ...paying, directoryOpen: true }, 'closePayment'],
    [{ ...billing, directoryOpen: true, quickItemOpen: true }, 'closeDirectory'],
    [{ ...billing, quickItemOpen: true, shortcutsOpen: true }, 'closeQuickItem'],
    [{ ...billing, shortcutsOpen: true }, 'closeShortcuts'],
    [billing, 'clearBill'],
    [idle, 'noop'],
  ])('Escape closes the topmost open element (%#)', (state, expected) => {
    expect(shortcutAction({ key: 'Escape' }, state)).toBe(expected);
  });
});
