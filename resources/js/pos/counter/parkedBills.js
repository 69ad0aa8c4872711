// Parked bills: a bill put aside with its customer and discount, restored whole on recall.

export function makeParkedBill(bill, nowMs = Date.now()) {
  return {
    id: nowMs,
    cart: bill.cart.map((line) => ({ ...line })),
    customer: bill.customer ?? null,
    customerPhone: bill.customerPhone,
    customerName: bill.customerName,
    billDiscount: bill.billDiscount,
    discountType: bill.discountType,
    time: new Date(nowMs).toLocaleTimeString(),
  };
}

export function recalledBill(parked) {
  return {
    cart: parked.cart,
    customer: parked.customer ?? null,
    customerPhone: parked.customerPhone || parked.customer?.phone || '',
    customerName: parked.customerName || parked.customer?.name || '',
    billDiscount: parked.billDiscount,
    discountType: parked.discountType || 'flat',
  };
}

export function parkedBillLabel(parked) {
  const name = parked.customerName || parked.customer?.name || 'Walk-in';
  const items = parked.cart.reduce((sum, line) => sum + line.quantity, 0);
  return `${name} (${items} items)`;
}
