// How the WhatsApp page shows the messages the cloud sends through the store's gateway: each
// message's state in words, and when it happened on this terminal's clock.
export const DELIVERIES_NEED_CLOUD = 'Delivery status is shown while the cloud is reachable.';
export const NO_DELIVERIES = 'No messages have been sent through the gateway yet.';

const KINDS = { invoice: 'Sales receipt', reminder: 'Due reminder' };

// A pending message that was tried already is waiting for its next attempt.
export function deliveryState(message) {
  switch (message.status) {
    case 'sent':
      return { label: 'Sent', tone: 'sent' };
    case 'failed':
      return { label: 'Failed', tone: 'failed' };
    case 'sending':
      return { label: 'Sending', tone: 'waiting' };
    default:
      return message.attempts > 0
        ? { label: `Retrying (${message.attempts} tried)`, tone: 'waiting' }
        : { label: 'Queued', tone: 'waiting' };
  }
}

export const kindLabel = (kind) => KINDS[kind] ?? kind;

// "2026-12-16 17:05" in local time; the cloud's text as it is when it is not a time.
export function localTime(iso) {
  const at = new Date(iso);
  if (!iso || Number.isNaN(at.getTime())) return iso ?? '';
  const two = (n) => String(n).padStart(2, '0');
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
}
