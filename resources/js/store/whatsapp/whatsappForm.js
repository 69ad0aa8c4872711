// WhatsApp preferences of the store record: the default templates, how the form is filled from
// the record and the six fields it sends back.
import { flag, text } from '../settings/recordValues.js';

export const DEFAULT_INVOICE_TEMPLATE = [
  '\u{1F9FE} *INVOICE #{inv_id}* from *{store_name}*',
  'Date: {date}',
  'Total: {currency} {total}',
  'Paid: {currency} {paid}',
  'Due: {currency} {due}',
  'Thank you for shopping with us!',
].join('\n');

export const DEFAULT_REMINDER_TEMPLATE = [
  '\u{1F514} *PAYMENT REMINDER*',
  'Dear {customer_name}, you have a pending balance of *{currency} {due_amount}* at {store_name}.',
  'Please clear via UPI: {upi_id}. Thank you!',
].join('\n');

export const LISTED_TAGS = [
  '{store_name}',
  '{customer_name}',
  '{inv_id}',
  '{total}',
  '{paid}',
  '{due}',
  '{upi_id}',
];

export const PROVIDERS = { web: 'web', cloudApi: 'cloud_api' };

// The token is write-only: the form never holds the stored one.
export function whatsappFormFromStore(store) {
  const s = store ?? {};
  const provider = s.whatsapp_provider === PROVIDERS.cloudApi ? PROVIDERS.cloudApi : PROVIDERS.web;
  return {
    whatsapp_enabled: flag(s.whatsapp_enabled),
    whatsapp_provider: provider,
    whatsapp_api_url: text(s.whatsapp_api_url),
    whatsapp_api_token: '',
    whatsapp_invoice_msg: text(s.whatsapp_invoice_msg) || DEFAULT_INVOICE_TEMPLATE,
    whatsapp_reminder_msg: text(s.whatsapp_reminder_msg) || DEFAULT_REMINDER_TEMPLATE,
  };
}

export function whatsappRequestBody(form) {
  return {
    whatsapp_enabled: form.whatsapp_enabled,
    whatsapp_provider: form.whatsapp_provider,
    whatsapp_api_url: form.whatsapp_api_url,
    whatsapp_api_token: form.whatsapp_api_token,
    whatsapp_invoice_msg: form.whatsapp_invoice_msg,
    whatsapp_reminder_msg: form.whatsapp_reminder_msg,
  };
}

export const WHATSAPP_SAVED = 'WhatsApp automation preferences saved successfully.';
export const WHATSAPP_SAVED_LOCALLY =
  'WhatsApp automation preferences saved on this terminal. They reach the cloud at the next synchronisation.';
export const WHATSAPP_SAVE_FAILED = 'Error saving settings';
