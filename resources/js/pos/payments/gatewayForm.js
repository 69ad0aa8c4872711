// The payment gateway and UPI form: filled from the store record, sent back as five fields, and
// the UPI text of the live test QR.
import { text } from '../../store/settings/recordValues.js';

export const GATEWAY_PROVIDERS = [
  { value: 'none', label: 'None / Cash & UPI QR Only' },
  {
    value: 'razorpay',
    label: 'Razorpay (India)',
    keyLabel: 'Razorpay Key ID',
    keyPlaceholder: 'rzp_live_XXXXXXXXXXXXXX',
    secretLabel: 'Razorpay Key Secret',
  },
  {
    value: 'stripe',
    label: 'Stripe (International)',
    keyLabel: 'Stripe Publishable Key',
    keyPlaceholder: 'pk_live_XXXXXXXXXXXXXXXXXXXXXXXX',
    secretLabel: 'Stripe Secret Key',
  },
];

export function providerOf(value) {
  return GATEWAY_PROVIDERS.find((p) => p.value === value) ?? GATEWAY_PROVIDERS[0];
}

// The secret is write-only: the form never holds the stored one.
export function gatewayFormFromStore(store) {
  const s = store ?? {};
  return {
    upi_id: text(s.upi_id),
    upi_name: text(s.upi_name) || text(s.name),
    gateway_provider: text(s.gateway_provider) || 'none',
    gateway_key: text(s.gateway_key),
    gateway_secret: '',
  };
}

export function gatewayRequestBody(form) {
  return {
    upi_id: form.upi_id,
    upi_name: form.upi_name,
    gateway_provider: form.gateway_provider,
    gateway_key: form.gateway_key,
    gateway_secret: form.gateway_secret,
  };
}

// The payment link a customer's app reads from the test QR; empty without a payee address.
export function testQrText({ upi_id: upiId, upi_name: upiName }, amount) {
  if (!upiId) return '';
  return (
    `upi://pay?pa=${encodeURIComponent(upiId)}&pn=${encodeURIComponent(upiName || 'Merchant')}` +
    `&am=${amount}&cu=INR&tn=Test-POS-QR`
  );
}

export const GATEWAY_SAVED = 'Payment gateway and UPI QR settings updated successfully.';
export const GATEWAY_SAVED_LOCALLY =
  'Payment gateway and UPI QR settings saved on this terminal. They reach the cloud at the next synchronisation.';
export const GATEWAY_SAVE_FAILED = 'Error saving gateway settings';
