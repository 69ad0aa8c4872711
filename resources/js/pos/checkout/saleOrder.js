// The sale record sent to the cloud, stored offline and printed.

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
    date: now.toISOString().slice(0, 10),
    time: now.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }),
  };
}
