// Sharing an invoice of the register on WhatsApp through the click-to-chat link.
import { clickToChatLink, phoneDigits } from '../receipts/whatsappShare.js';
import { DEFAULT_STORE } from '../receipts/receiptConfig.js';
import { money } from '../books/money.js';
import { invoiceFigures } from './invoiceList.js';

export const NO_PHONE_TEXT = 'No customer phone number attached to this invoice.';

export function invoiceShareMessage(order, store, cur) {
  const { netTotal, paid, due } = invoiceFigures(order);
  return (
    `Tax Invoice #${order.inv_id} from ${store?.name || DEFAULT_STORE.name}. ` +
    `Total: ${cur} ${money(netTotal)}, Paid: ${money(paid)}, Due: ${money(due)}. ` +
    'Thank you for your business!'
  );
}

// The chat link for the order's customer, or null when the order has no phone to send to.
export function invoiceShareLink(order, store, cur) {
  if (!phoneDigits(order?.customer_phone)) return null;
  return clickToChatLink(order.customer_phone, invoiceShareMessage(order, store, cur));
}
