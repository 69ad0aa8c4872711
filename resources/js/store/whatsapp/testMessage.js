// "Send Test": the reminder template filled with sample values, opened as a click-to-chat link.
import { clickToChatLink } from '../../pos/receipts/whatsappShare.js';

export const SAMPLE_UPI_ID = 'yourstore@upi';
export const TEST_PHONE_MISSING =
  'Please enter a test phone number with country code (e.g. 919876543210).';

// Replaces the first occurrence of each tag, in the order given; later occurrences stay as typed.
// The value is inserted as it is ("$&" in a store name is not a replacement pattern).
export function fillFirstTags(template, values) {
  return values.reduce((message, [tag, value]) => message.replace(tag, () => value), template);
}

export function testReminderMessage(template, store) {
  return fillFirstTags(template, [
    ['{customer_name}', 'Valued Customer'],
    ['{store_name}', store?.name || 'My Store'],
    ['{currency}', store?.currency || 'Rs.'],
    ['{due_amount}', '500.00'],
    ['{upi_id}', store?.upi_id || SAMPLE_UPI_ID],
  ]);
}

export function testChatLink(phone, template, store) {
  return clickToChatLink(phone, testReminderMessage(template, store));
}
