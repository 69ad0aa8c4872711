// UPI payment text for the QR code: asked of the cloud (or the local engine), made on the
// device from the store's UPI id when that call fails. A store without a UPI id gets no QR at
// all: a QR for a made-up payee would send the customer's money to a stranger.
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';

export const UPI_NOT_SET_UP_TEXT = 'UPI is not set up for this store';

// The UPI payment link with every value URI-encoded.
export function upiLink({ payee, name, amount, note }) {
  const query = [
    ['pa', payee],
    ['pn', name],
    ['am', amount],
    ['cu', 'INR'],
    ['tn', note],
  ]
    .map(([key, value]) => `${key}=${encodeURIComponent(String(value))}`)
    .join('&');
  return `upi://pay?${query}`;
}

export function localUpiPayload(store, amount) {
  if (!store?.upi_id) return null;
  return {
    upi_uri: upiLink({
      payee: store.upi_id,
      name: store.name || 'Store',
      amount,
      note: 'POS-Sale',
    }),
    upi_id: store.upi_id,
    amount,
  };
}

// Resolves with the payload to show, or null when there is none.
export async function fetchUpiPayload(amount, store) {
  try {
    const { data } = await apiClient.get(API.upiPayload, {
      params: { amount: String(amount), invoice_no: 'POS' },
    });
    return data?.status === 'success' ? data : localUpiPayload(store, amount);
  } catch {
    return localUpiPayload(store, amount);
  }
}

// The text for the QR, or null when the store has no UPI payee to pay.
export function upiQrText(upiPayload) {
  return upiPayload?.upi_uri || null;
}
