// The sale record sent to the cloud, stored offline and printed.
import { localDate, localTimeHm } from '../../core/localDate.js';

const num = (value) =>
  typeof value === 'number' && Number.isFinite(value) ? value : Number(value) || 0;

export function customerNameFor(customerName, customer) {
  return customerName.trim() || customer?.name || 'Walk-in Customer';
}

export function customerPhoneFor(customerPhone, customer) {
  return customerPhone.trim() || customer?.phone || null;
}

export function buildSaleOrder({
  cart,
  totals,
  method,
  paid,
  due,
  customer,
  customerName,
  customerPhone,
  invoiceNumber,
  now,
}) {
  return {
    items: cart,
    bill_amount: num(totals.subtotal),
    discount: num(totals.discountAmount),
    amount: num(totals.netPayable),
    paid: num(paid),
    due: num(due),
    due_amount: num(due),
    payment_method: method,
    customer_id: customer?.id ?? null,
    customer_name: customerNameFor(customerName, customer),
    customer_phone: customerPhoneFor(customerPhone, customer),
    offline_id: invoiceNumber,
    inv_id: invoiceNumber,
    id: invoiceNumber,
    date: localDate(now),
    time: localTimeHm(now),
  };
}
