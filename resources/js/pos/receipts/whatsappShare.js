// The WhatsApp hand-over of a printed sale: the cloud's own link when it is safe to open, else a
// click-to-chat link with a message built here.
import { CLICK_TO_CHAT_URL } from './receiptConfig.js';

export function phoneDigits(phone) {
  return String(phone ?? '').replace(/\D/g, '');
}

export function clickToChatLink(phone, text, base = CLICK_TO_CHAT_URL) {
  return `${base}${phoneDigits(phone)}?text=${encodeURIComponent(text)}`;
}

// Amounts in the message are shown as the order stores them.
function asStored(value) {
  return value ?? 0;
}

export function invoiceMessage(order, storeName, currency) {
  return (
    `Tax Invoice #${order?.inv_id ?? ''} from ${storeName}. ` +
    `Total: ${currency} ${asStored(order?.amount)}, Paid: ${asStored(order?.paid)}, ` +
    `Due: ${asStored(order?.due)}. Thank you!`
  );
}

// A link handed over by the cloud is opened only when it cannot run anything in the page:
// an https address or a whatsapp: link.
export function isSafeWhatsappUrl(url) {
  if (typeof url !== 'string') return false;
  try {
    const { protocol } = new URL(url.trim());
    return protocol === 'https:' || protocol === 'whatsapp:';
  } catch {
    return false;
  }
}

export function whatsappShareUrl(order, storeName, currency) {
  const fromCloud = order?.whatsapp_url;
  if (isSafeWhatsappUrl(fromCloud)) return fromCloud.trim();
  return clickToChatLink(order?.customer_phone, invoiceMessage(order, storeName, currency));
}
