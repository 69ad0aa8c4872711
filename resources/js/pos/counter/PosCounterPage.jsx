// The store's billing counter: catalogue on the left, the bill on the right, worked from the
// keyboard and a barcode scanner.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { Loader2 } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';
import ReceiptDialog from '../receipts/ReceiptDialog.jsx';
import { printOpenReceipt } from '../receipts/openReceipt.js';
import CataloguePanel from './CataloguePanel.jsx';
import BillPanel from './BillPanel.jsx';
import QuickAddItemDialog from './QuickAddItemDialog.jsx';
import CheckoutDialog from '../checkout/CheckoutDialog.jsx';
import CustomerDetails from '../checkout/CustomerDetails.jsx';
import CustomerDirectoryDialog from '../checkout/CustomerDirectoryDialog.jsx';
import ShortcutsDialog from '../shortcuts/ShortcutsDialog.jsx';
import { useCheckout } from '../checkout/useCheckout.js';
import { lowerStock } from '../checkout/stockUpdate.js';
import { useCounterKeys } from '../shortcuts/useCounterKeys.js';
import { billReducer, initialBill } from './billReducer.js';
import { lookupPosition } from './catalogueIndex.js';
import { computeTotals } from './totals.js';
import { initialQuickItemForm } from './quickItem.js';
import { useCatalogue } from './useCatalogue.js';
import { useCustomerFields } from './useCustomerFields.js';
import { useScanBuffer } from './useScanBuffer.js';

// The customer first, in place of the listed record with its id or its phone.
function withCustomerFirst(customers, customer) {
  const phone = String(customer.phone ?? '');
  const same = (c) => String(c.id) === String(customer.id) || (phone && String(c.phone) === phone);
  return [customer, ...customers.filter((c) => !same(c))];
}

export default function PosCounterPage() {
  const { store, updateStoreState } = useAuth();
  const { refreshPendingCount } = useSync();
  const currency = store?.currency || 'Rs.';
  const quickAddEnabled = store?.pos_quick_add_item === true;

  const {
    catalogue,
    categories,
    customers,
    setCustomers,
    loading,
    updateProducts,
    prependProduct,
  } = useCatalogue(updateStoreState);
  const [bill, dispatch] = useReducer(billReducer, initialBill);
  const totals = useMemo(
    () => computeTotals(bill.cart, bill.billDiscount, bill.discountType),
    [bill.cart, bill.billDiscount, bill.discountType],
  );
  const [directoryOpen, setDirectoryOpen] = useState(false);
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [quickItemForm, setQuickItemForm] = useState(null);
  const catalogueRef = useRef(null);
  const customerFields = useCustomerFields(bill, customers, dispatch);

  const addToCart = useCallback((product) => dispatch({ type: 'add', product }), []);
  const toggleShortcuts = useCallback(() => setShortcutsOpen((open) => !open), []);
  // Stable handlers, so a scan re-renders only the cart line it changed.
  const lineActions = useMemo(
    () => ({
      changeQuantity: (productId, delta) => dispatch({ type: 'changeQuantity', productId, delta }),
      removeLine: (productId) => dispatch({ type: 'remove', productId }),
      setDiscount: (value) => dispatch({ type: 'discount', value }),
      setDiscountType: (value) => dispatch({ type: 'discountType', value }),
      recallBill: (id) => dispatch({ type: 'recall', id }),
    }),
    [],
  );

  // The sale has already updated the caches; the screen follows: stock of the sold products
  // and the customer's due.
  const onSaleCompleted = useCallback(
    ({ savedCustomer, soldItems }) => {
      dispatch({ type: 'clear' });
      // A sale stored on the device waits for synchronisation; the layouts show the count.
      refreshPendingCount?.();
      if (savedCustomer) setCustomers((list) => withCustomerFirst(list, savedCustomer));
      updateProducts((products) => lowerStock(products, soldItems).products);
    },
    [setCustomers, updateProducts, refreshPendingCount],
  );

  const checkout = useCheckout({ bill, totals, store, onCompleted: onSaleCompleted });

  const clearBill = () => {
    dispatch({ type: 'clear' });
    checkout.resetPaymentInputs();
  };

  const openQuickItem = useCallback(
    (term) => {
      if (!quickAddEnabled) return;
      setQuickItemForm(
        initialQuickItemForm(term, store, catalogueRef.current?.categoryFilter() ?? 'ALL'),
      );
    },
    [quickAddEnabled, store],
  );

  const onQuickItemSaved = (product) => {
    prependProduct(product);
    addToCart(product);
    setQuickItemForm(null);
    catalogueRef.current?.clearSearch();
  };

  const dialogOpen =
    checkout.paymentOpen ||
    checkout.receiptOpen ||
    directoryOpen ||
    quickItemForm !== null ||
    shortcutsOpen;

  // A code scanned while the catalogue is still loading is kept, and added once it is in: the
  // first scan of the day is not lost to a counter opened a moment before.
  const scannedWhileLoading = useRef([]);
  useScanBuffer({
    blocked: dialogOpen,
    onCode(code) {
      if (loading) {
        scannedWhileLoading.current.push(code);
        return true;
      }
      const position = lookupPosition(catalogue.index, code);
      if (position === -1) return false;
      addToCart(catalogue.products[position]);
      return true;
    },
  });
  useEffect(() => {
    if (loading) return;
    for (const code of scannedWhileLoading.current.splice(0)) {
      const position = lookupPosition(catalogue.index, code);
      if (position !== -1) addToCart(catalogue.products[position]);
    }
  }, [loading, catalogue, addToCart]);

  const actions = {
    focusSearch: () => catalogueRef.current?.focusSearch(),
    print: printOpenReceipt,
    confirmPayment: checkout.confirmPayment,
    openPaymentCash: () => checkout.openPayment('Cash'),
    openPaymentLast: () => checkout.openPayment(checkout.paymentMethod),
    closeSuggestions: customerFields.closeSuggestions,
    closeReceipt: checkout.closeReceipt,
    closePayment: checkout.closePayment,
    closeDirectory: () => setDirectoryOpen(false),
    closeQuickItem: () => setQuickItemForm(null),
    closeShortcuts: () => setShortcutsOpen(false),
    clearBill,
    toggleShortcuts,
    openDirectory: () => setDirectoryOpen(true),
    parkBill: () => dispatch({ type: 'park', nowMs: Date.now() }),
    recallLastParked: () => dispatch({ type: 'recall', id: bill.parkedBills.at(-1).id }),
    openReceipt: checkout.openReceipt,
  };

  useCounterKeys({
    state: {
      cartHasLines: bill.cart.length > 0,
      hasParkedBills: bill.parkedBills.length > 0,
      paymentOpen: checkout.paymentOpen,
      paymentMethod: checkout.paymentMethod,
      receiptOpen: checkout.receiptOpen,
      suggestionsOpen: bill.suggestionsOpen && bill.suggestions.length > 0,
      directoryOpen,
      quickItemOpen: quickItemForm !== null,
      shortcutsOpen,
      hasLastOrder: checkout.lastOrder !== null,
      processing: checkout.processing,
    },
    actions,
  });

  const billActions = {
    ...lineActions,
    parkBill: actions.parkBill,
    openPayment: checkout.openPayment,
    lastMethod: checkout.paymentMethod,
  };

  if (loading) {
    return (
      <div className="flex h-[calc(100vh-175px)] flex-col items-center justify-center gap-3 text-slate-500">
        <Loader2 className="h-8 w-8 animate-spin text-indigo-600" aria-hidden="true" />
        <p className="text-sm font-medium">Loading Store Catalog &amp; Offline Cache...</p>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-4 lg:h-[calc(100vh-175px)] lg:flex-row">
      <div className="flex h-[70vh] min-h-0 min-w-0 flex-1 flex-col lg:h-auto">
        <CataloguePanel
          ref={catalogueRef}
          catalogue={catalogue}
          categories={categories}
          currency={currency}
          quickAddEnabled={quickAddEnabled}
          onAdd={addToCart}
          onQuickAdd={openQuickItem}
          onShowShortcuts={toggleShortcuts}
        />
      </div>
      <BillPanel
        bill={bill}
        totals={totals}
        currency={currency}
        processing={checkout.processing}
        actions={billActions}
        customerDetails={
          <CustomerDetails
            currency={currency}
            customer={bill.customer}
            customerPhone={bill.customerPhone}
            customerName={bill.customerName}
            suggestions={bill.suggestions}
            suggestionsOpen={bill.suggestionsOpen}
            onOpenDirectory={actions.openDirectory}
            {...customerFields}
          />
        }
      />
      <CheckoutDialog
        open={checkout.paymentOpen}
        currency={currency}
        store={store}
        totals={totals}
        bill={bill}
        method={checkout.paymentMethod}
        cashReceived={checkout.cashReceived}
        upiPayload={checkout.upiPayload}
        processing={checkout.processing}
        error={checkout.checkoutError}
        onCashChange={checkout.setCashReceived}
        onChooseMethod={checkout.chooseMethod}
        onConfirm={checkout.confirmPayment}
        onCancel={checkout.closePayment}
      />
      <CustomerDirectoryDialog
        open={directoryOpen}
        customers={customers}
        currency={currency}
        onPick={(customer) => {
          customerFields.attach(customer, false);
          setDirectoryOpen(false);
        }}
        onRegistered={(customer) => {
          setCustomers((list) => [customer, ...list]);
          customerFields.attach(customer, true);
          setDirectoryOpen(false);
        }}
        onClose={() => setDirectoryOpen(false)}
      />
      {quickItemForm && (
        <QuickAddItemDialog
          initialForm={quickItemForm}
          categories={categories}
          currency={currency}
          onSaved={onQuickItemSaved}
          onClose={() => setQuickItemForm(null)}
        />
      )}
      <ShortcutsDialog open={shortcutsOpen} onClose={() => setShortcutsOpen(false)} />
      <ReceiptDialog
        order={checkout.lastOrder}
        store={store}
        open={checkout.receiptOpen}
        onClose={checkout.closeReceipt}
      />
    </div>
  );
}
