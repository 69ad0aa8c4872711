// WhatsApp messages of the customer book and the links that carry them.
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { clickToChatLink, isSafeWhatsappUrl } from '../receipts/whatsappShare.js';
import { money } from '../books/money.js';

export function reminderMessage(customer, store, cur) {
  return (
    `Dear ${customer.name}, pending balance of ${cur} ${money(customer.total_due)} at ` +
    `${store?.name ?? ''}. Please clear via UPI: ${store?.upi_id ?? ''}. Thank you!`
  );
}

// A link from the cloud, when it is one that is safe to open; else null.
export function safeLink(url) {
  return isSafeWhatsappUrl(url) ? url.trim() : null;
}

// The reminder link: the cloud's; when the cloud cannot be asked (no answer, or the device
// answered instead), a click-to-chat link with the message made here. A cloud answer without
// a link opens nothing.
export async function reminderLink(customer, store, cur) {
  try {
    const answer = await apiClient.get(API.whatsappReminder(customer.id));
    if (!answer.answeredLocally) return safeLink(answer.data?.whatsapp_url);
  } catch {
    // Falls back to the link made here.
  }
  return clickToChatLink(customer.phone, reminderMessage(customer, store, cur));
}
