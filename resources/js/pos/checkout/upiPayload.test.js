import { describe, expect, it, vi } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
import { fetchUpiPayload, upiQrText } from './upiPayload.js';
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
    expect(get).toHaveBeenCalledWith('/v1/vendor/settings/upi-payload?amount=106.2&invoice_no=POS');
  });

  it.each([
    [
      'makes the link locally when the call fails',
      () => Promise.reject(new Error('offline')),
      store,
      {
        upi_uri: 'upi://pay?pa=shree@okbank&pn=Shree%20%26%20Sons&am=106.2&cu=INR&tn=POS-Sale',
        upi_id: 'shree@okbank',
        amount: 106.2,
      },
    ],
    [
      'keeps the current payload when the store has no UPI id',
      () => Promise.reject(new Error('x')),
      {},
      null,
    ],
    [
      'keeps the current payload on an error answer',
      () => Promise.resolve({ data: { status: 'error' } }),
      store,
      null,
    ],
  ])('%s', async (_name, answer, storeRecord, expected) => {
    vi.spyOn(apiClient, 'get').mockImplementation(answer);
    expect(await fetchUpiPayload(106.2, storeRecord)).toEqual(expected);
  });
});

describe('QR text and image', () => {
  it.each([
    [{ upi_uri: 'upi://pay?pa=a@b' }, store, 'upi://pay?pa=a@b'],
    [null, store, 'upi://pay?pa=shree@okbank&am=50'],
    [{ upi_uri: '' }, {}, 'upi://pay?pa=store@upi&am=50'],
  ])('payload %j gives %s', (payload, storeRecord, expected) => {
    expect(upiQrText(payload, storeRecord, 50)).toBe(expected);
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
