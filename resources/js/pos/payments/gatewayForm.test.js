import { describe, expect, it } from 'vitest';
import { gatewayFormFromStore, testQrText } from './gatewayForm.js';

describe('gateway form', () => {
  it.each([
    ['a bare record', {}, { upi_id: '', upi_name: '', gateway_provider: 'none' }],
    ['no display name', { name: 'Corner Mart' }, { upi_name: 'Corner Mart' }],
    [
      'its own details',
      {
        name: 'Corner Mart',
        upi_id: 'corner@okbank',
        upi_name: 'Corner',
        gateway_provider: 'stripe',
      },
      { upi_id: 'corner@okbank', upi_name: 'Corner', gateway_provider: 'stripe' },
    ],
    [
      'a secret the cloud should never send',
      { gateway_secret: 'sk_live_1' },
      { gateway_secret: '' },
    ],
  ])('loads %s', (_case, store, expected) => {
    expect(gatewayFormFromStore(store)).toMatchObject(expected);
  });

  it.each([
    [{ upi_id: '', upi_name: 'X' }, '100', ''],
    [
      { upi_id: 'corner@okbank', upi_name: '' },
      '100',
      'upi://pay?pa=corner%40okbank&pn=Merchant&am=100&cu=INR&tn=Test-POS-QR',
    ],
    [
      { upi_id: 'ravi.sons@okbank', upi_name: 'Ravi & Sons Store' },
      '49.50',
      'upi://pay?pa=ravi.sons%40okbank&pn=Ravi%20%26%20Sons%20Store&am=49.50&cu=INR&tn=Test-POS-QR',
    ],
  ])('makes the test QR text of %j for %s', (form, amount, text) => {
    expect(testQrText(form, amount)).toBe(text);
  });
});
