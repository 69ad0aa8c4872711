// UPI payment text for the QR code: asked of the cloud (or the local engine), made on the
// device from the store's UPI id when that call fails.
import apiClient from '../../core/api/apiClient.js';

export const PLACEHOLDER_PAYEE = 'store@upi';

export function localUpiPayload(store, amount) {
  if (!store?.upi_id) return null;
  const name = encodeURIComponent(store.name || 'Store');
  return {
    upi_uri: `upi://pay?pa=${store.upi_id}&pn=${name}&am=${amount}&cu=INR&tn=POS-Sale`,
    upi_id: store.upi_id,
    amount,
  };
}

// Resolves with the new payload, or with null when the current one should stay.
export async function fetchUpiPayload(amount, store) {
  try {
    const { data } = await apiClient.get(
      `/v1/vendor/settings/upi-payload?amount=${amount}&invoice_no=POS`,
    );
    return data?.status === 'success' ? data : null;
  } catch {
    return localUpiPayload(store, amount);
  }
}

export function upiQrText(upiPayload, store, netPayable) {
  if (upiPayload?.upi_uri) return upiPayload.upi_uri;
  return `upi://pay?pa=${store?.upi_id || PLACEHOLDER_PAYEE}&am=${netPayable}`;
}
