// What a confirmed payment records as paid now and as left on credit.

export const PAYMENT_METHODS = ['Cash', 'UPI', 'Card', 'Due'];

// The cash typed, as a number. Empty, zero, non-numeric and negative amounts all mean "the
// exact bill": a negative amount must never make paid negative or due larger than the bill.
export function cashReceivedAmount(cashReceived, netPayable) {
  const received = parseFloat(cashReceived);
  if (!Number.isFinite(received) || received <= 0) return netPayable;
  return received;
}

export function paymentAmounts(method, cashReceived, netPayable) {
  if (method === 'Due') return { paid: 0, due: netPayable };
  const received = cashReceivedAmount(cashReceived, netPayable);
  const paid = method === 'Cash' && received < netPayable ? received : netPayable;
  return { paid, due: Math.max(0, netPayable - paid) };
}

export function hasCustomerForDue(customerPhone, customerName, customer) {
  return Boolean(customerPhone.trim() || customerName.trim() || customer?.phone);
}

// Amount typed in the cash input, as the change and remaining-due panels read it.
export function typedCash(cashReceived) {
  const n = parseFloat(cashReceived);
  return Number.isFinite(n) ? n : 0;
}

export const QUICK_CASH_VALUES = [50, 100, 500, 1000, 2000];

export function quickCashValues(netPayable) {
  return QUICK_CASH_VALUES.filter((value) => value >= netPayable || value === 50 || value === 100);
}
