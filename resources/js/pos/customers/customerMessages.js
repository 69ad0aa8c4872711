// WhatsApp messages of the customer book and the links that carry them.
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { failureKind, firstErrorMessage } from '../../core/api/cloudAnswers.js';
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

// Sends a due reminder. With the store's own gateway the cloud queues it and sends it itself
// ({queued: true}); otherwise it answers the chat link to open. When the cloud cannot be asked
// (no answer, or the device answered instead), the link carries the message made here. A cloud
// refusal (e.g. no phone number) gives its message; a cloud answer without a link opens nothing.
export async function sendReminder(customer, store, cur) {
  try {
    const answer = await apiClient.post(API.whatsappReminder(customer.id), {});
    if (!answer.answeredLocally)
      return { queued: answer.data?.queued === true, link: safeLink(answer.data?.whatsapp_url) };
  } catch (error) {
    if (failureKind(error) === 'refused')
      return { refused: firstErrorMessage(error.response?.data, 'The reminder was refused.') };
  }
  return { link: clickToChatLink(customer.phone, reminderMessage(customer, store, cur)) };
}
