// Payment dialog state and the sale flow: openPayment, confirmPayment, submitCheckout.
import { useCallback, useRef, useState } from 'react';
import { hasCustomerForDue, paymentAmounts } from './paymentAmounts.js';
import { fetchUpiPayload } from './upiPayload.js';
import { SaleRefused, submitSale } from './submitSale.js';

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
  // The cloud's first error when it refused the sale; shown on the payment dialog.
  const [checkoutError, setCheckoutError] = useState('');
  // A ref as well as state: two Enter presses in one tick must not both pass the check.
  const processingRef = useRef(false);
  // The number of a refused sale, used again when the corrected bill is confirmed: a refused
  // sale was never stored, so its number is still free.
  const refusedNumber = useRef(null);
  // Only the latest UPI request may set the payload: an answer for an earlier opening of the
  // dialog, or an earlier bill, arriving late must not show that bill's QR.
  const upiRequest = useRef(0);

  const loadUpiPayload = useCallback(
    (amount) => {
      const ticket = (upiRequest.current += 1);
      fetchUpiPayload(amount, store).then((payload) => {
        if (ticket === upiRequest.current) setUpiPayload(payload);
      });
    },
    [store],
  );

  const clearUpiPayload = useCallback(() => {
    upiRequest.current += 1;
    setUpiPayload(null);
  }, []);

  const chooseMethod = useCallback(
    (method) => {
      setPaymentMethod(method);
      setCheckoutError('');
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
      setCheckoutError('');
      clearUpiPayload();
      if (method === 'UPI') loadUpiPayload(totals.netPayable);
      setPaymentOpen(true);
      focusCashInput();
    },
    [bill.cart.length, totals.netPayable, loadUpiPayload, clearUpiPayload],
  );

  const submitCheckout = useCallback(
    async (method, paid, due) => {
      if (bill.cart.length === 0 || processingRef.current) return;
      processingRef.current = true;
      setProcessing(true);
      setCheckoutError('');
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
          invoiceNumber: refusedNumber.current ?? undefined,
        });
        refusedNumber.current = null;
        setLastOrder(result.order);
        setPaymentOpen(false);
        setReceiptOpen(true);
        setCashReceived('');
        clearUpiPayload();
        onCompleted(result);
      } catch (error) {
        if (error instanceof SaleRefused) {
          // The cloud refused the sale: nothing was kept; the cashier corrects and confirms.
          refusedNumber.current = error.invoiceNumber ?? null;
          setCheckoutError(error.message);
        } else {
          // Neither the cloud nor this terminal's storage took the sale: keep the bill and say
          // so rather than show a receipt for a sale that is stored nowhere.
          console.error('POS sale could not be stored:', error);
          window.alert(SALE_NOT_STORED);
        }
      } finally {
        processingRef.current = false;
        setProcessing(false);
      }
    },
    [bill, totals, store, onCompleted, clearUpiPayload],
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

  // The bill was emptied: its inputs, its error and a refused sale's number go with it.
  const resetPaymentInputs = useCallback(() => {
    setCashReceived('');
    setCheckoutError('');
    refusedNumber.current = null;
    clearUpiPayload();
  }, [clearUpiPayload]);

  return {
    paymentOpen,
    paymentMethod,
    cashReceived,
    upiPayload,
    processing,
    checkoutError,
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
