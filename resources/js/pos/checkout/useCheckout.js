// Payment dialog state and the sale flow: openPayment, confirmPayment, submitCheckout.
import { useCallback, useRef, useState } from 'react';
import { hasCustomerForDue, paymentAmounts } from './paymentAmounts.js';
import { fetchUpiPayload } from './upiPayload.js';
import { submitSale } from './submitSale.js';

export const CASH_FOCUS_DELAY_MS = 50;
export const SALE_NOT_STORED =
  'The sale could not be saved on this terminal. The bill is kept; please try again.';

function focusCashInput() {
  setTimeout(() => {
    const input = document.getElementById('pos-cash-received');
    input?.focus();
    input?.select();
  }, CASH_FOCUS_DELAY_MS);
}

export function useCheckout({ bill, totals, store, onCompleted }) {
  const [paymentOpen, setPaymentOpen] = useState(false);
  const [paymentMethod, setPaymentMethod] = useState('Cash');
  const [cashReceived, setCashReceived] = useState('');
  const [upiPayload, setUpiPayload] = useState(null);
  const [processing, setProcessing] = useState(false);
  const [lastOrder, setLastOrder] = useState(null);
  const [receiptOpen, setReceiptOpen] = useState(false);
  // A ref as well as state: two Enter presses in one tick must not both pass the check.
  const processingRef = useRef(false);

  const loadUpiPayload = useCallback(
    (amount) => {
      fetchUpiPayload(amount, store).then((payload) => payload && setUpiPayload(payload));
    },
    [store],
  );

  const chooseMethod = useCallback(
    (method) => {
      setPaymentMethod(method);
      if (method === 'UPI') loadUpiPayload(totals.netPayable);
      if (method === 'Cash') focusCashInput();
    },
    [loadUpiPayload, totals.netPayable],
  );

  const openPayment = useCallback(
    (method = 'Cash') => {
      if (bill.cart.length === 0) return;
      setPaymentMethod(method);
      setCashReceived(String(totals.netPayable));
      if (method === 'UPI') loadUpiPayload(totals.netPayable);
      setPaymentOpen(true);
      focusCashInput();
    },
    [bill.cart.length, totals.netPayable, loadUpiPayload],
  );

  const submitCheckout = useCallback(
    async (method, paid, due) => {
      if (bill.cart.length === 0 || processingRef.current) return;
      processingRef.current = true;
      setProcessing(true);
      try {
        const result = await submitSale({
          cart: bill.cart,
          totals,
          method,
          paid,
          due,
          customer: bill.customer,
          customerName: bill.customerName,
          customerPhone: bill.customerPhone,
          storeId: store?.id,
        });
        setLastOrder(result.order);
        setPaymentOpen(false);
        setReceiptOpen(true);
        setCashReceived('');
        setUpiPayload(null);
        onCompleted(result);
      } catch (error) {
        // Neither the cloud nor this terminal's storage took the sale: keep the bill and say so
        // rather than show a receipt for a sale that is stored nowhere.
        console.error('POS sale could not be stored:', error);
        window.alert(SALE_NOT_STORED);
      } finally {
        processingRef.current = false;
        setProcessing(false);
      }
    },
    [bill, totals, store, onCompleted],
  );

  const confirmPayment = useCallback(() => {
    if (bill.cart.length === 0 || processingRef.current) return;
    if (
      paymentMethod === 'Due' &&
      !hasCustomerForDue(bill.customerPhone, bill.customerName, bill.customer)
    ) {
      window.alert('Please enter a customer phone or name for Due / Credit sales.');
      return;
    }
    const { paid, due } = paymentAmounts(paymentMethod, cashReceived, totals.netPayable);
    submitCheckout(paymentMethod, paid, due);
  }, [bill, paymentMethod, cashReceived, totals.netPayable, submitCheckout]);

  const resetPaymentInputs = useCallback(() => {
    setCashReceived('');
    setUpiPayload(null);
  }, []);

  return {
    paymentOpen,
    paymentMethod,
    cashReceived,
    upiPayload,
    processing,
    lastOrder,
    receiptOpen,
    setCashReceived,
    chooseMethod,
    openPayment,
    confirmPayment,
    closePayment: () => setPaymentOpen(false),
    openReceipt: () => lastOrder && setReceiptOpen(true),
    closeReceipt: () => setReceiptOpen(false),
    resetPaymentInputs,
  };
}
