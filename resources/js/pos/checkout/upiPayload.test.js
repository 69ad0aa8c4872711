import { describe, expect, it, vi } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
import { fetchUpiPayload, upiLink, upiQrText } from './upiPayload.js';
import { qrImageSource, qrServiceUrl } from './qrImage.js';

const store = { name: 'Shree & Sons', upi_id: 'shree@okbank' };

describe('fetchUpiPayload', () => {
  it('asks for the payment text with the amount as a plain number', async () => {
    const get = vi
      .spyOn(apiClient, 'get')
      .mockResolvedValue({ data: { status: 'success', upi_uri: 'upi://pay?x' } });
    expect(await fetchUpiPayload(106.2, store)).toEqual({
      status: 'success',
      upi_uri: 'upi://pay?x',
    });
    expect(get).toHaveBeenCalledWith('/v1/vendor/settings/upi-payload', {
      params: { amount: '106.2', invoice_no: 'POS' },
    });
  });

  const local = {
    upi_uri: 'upi://pay?pa=shree%40okbank&pn=Shree%20%26%20Sons&am=106.2&cu=INR&tn=POS-Sale',
    upi_id: 'shree@okbank',
    amount: 106.2,
  };

  it.each([
    [
      'makes the link locally when the call fails',
      () => Promise.reject(new Error('x')),
      store,
      local,
    ],
    [
      'makes the link locally on an error answer',
      () => Promise.resolve({ data: {} }),
      store,
      local,
    ],
    ['has none for a store without a UPI id', () => Promise.reject(new Error('x')), {}, null],
  ])('%s', async (_name, answer, storeRecord, expected) => {
    vi.spyOn(apiClient, 'get').mockImplementation(answer);
    expect(await fetchUpiPayload(106.2, storeRecord)).toEqual(expected);
  });

  it('encodes every value, so none can add keys of its own to the link', () => {
    const link = upiLink({
      payee: 'a@b&am=1',
      name: 'X & Y',
      amount: '5&pa=evil@upi',
      note: 'a b',
    });
    expect(new URLSearchParams(link.split('?')[1]).get('pa')).toBe('a@b&am=1');
    expect(link).toBe(
      'upi://pay?pa=a%40b%26am%3D1&pn=X%20%26%20Y&am=5%26pa%3Devil%40upi&cu=INR&tn=a%20b',
    );
  });
});

describe('QR text and image', () => {
  it.each([
    [{ upi_uri: 'upi://pay?pa=a@b' }, 'upi://pay?pa=a@b'],
    [{ upi_uri: '' }, null],
    [null, null],
  ])('payload %j gives %s: never a made-up payee', (payload, expected) => {
    expect(upiQrText(payload)).toBe(expected);
  });

  it('passes the encoded text and the size to a configured service', () => {
    expect(qrServiceUrl('https://qr.example/v1/create', 'upi://pay?pa=a@b&am=5', 180)).toBe(
      'https://qr.example/v1/create?size=180x180&data=upi%3A%2F%2Fpay%3Fpa%3Da%40b%26am%3D5',
    );
    expect(qrServiceUrl('https://qr.example/q?fmt=png', 'x', 160)).toBe(
      'https://qr.example/q?fmt=png&size=160x160&data=x',
    );
  });

  it('draws the image in the page when no service is configured', async () => {
    const src = await qrImageSource('upi://pay?pa=a@b&am=5', 180, '');
    expect(src).toMatch(/^data:image\/png;base64,/);
  });
});
