// Payment confirmation and settlement: four methods, quick cash, change and due panels.
import { Loader2 } from 'lucide-react';
import Modal from '../../core/layouts/Modal.jsx';
import { hasCustomerForDue } from './paymentAmounts.js';
import { customerNameFor, customerPhoneFor } from './saleOrder.js';
import { CardPanel, CashPanel, DuePanel, UpiPanel } from './PaymentPanels.jsx';

const METHODS = [
  ['Cash', '💵 Cash [1]'],
  ['UPI', '📱 UPI QR [2]'],
  ['Card', '💳 Card [3]'],
  ['Due', '📝 Credit/Due [4]'],
];

export default function CheckoutDialog({
  open,
  currency,
  store,
  totals,
  bill,
  method,
  cashReceived,
  upiPayload,
  processing,
  error,
  onCashChange,
  onChooseMethod,
  onConfirm,
  onCancel,
}) {
  if (!open) return null;
  const { customer, customerName, customerPhone } = bill;
  const phone = customerPhoneFor(customerPhone, customer);
  const net = totals.netPayable;
  return (
    <Modal labelledBy="pos-payment-title" width="max-w-xl">
      <div className="flex items-start justify-between border-b border-slate-200 px-5 py-4">
        <div>
          <h2 id="pos-payment-title" className="text-lg font-bold text-slate-800">
            Payment Confirmation &amp; Settlement
          </h2>
          <p className="text-xs text-slate-500">
            Review bill total and payment method before completing sale.
          </p>
        </div>
        <button
          type="button"
          aria-label="Close"
          title="Close"
          onClick={onCancel}
          className="text-slate-400 hover:text-slate-700"
        >
          ✕
        </button>
      </div>
      <div className="space-y-4 px-5 py-4">
        <div className="flex items-center justify-between rounded-lg bg-slate-800 px-4 py-3 text-white">
          <div>
            <p className="text-[11px] uppercase text-slate-300">Billed To</p>
            <p className="font-semibold">
              {customerNameFor(customerName, customer)}
              {phone && <span className="ml-1 text-slate-300">({phone})</span>}
            </p>
            <p className="text-xs text-slate-300">{totals.itemCount} items in cart</p>
          </div>
          <div className="text-right">
            <p className="text-[11px] uppercase text-slate-300">Net Payable</p>
            <p className="text-2xl font-extrabold" data-testid="payment-net-payable">
              {currency} {net.toFixed(2)}
            </p>
          </div>
        </div>
        <div className="grid grid-cols-4 gap-2" role="group" aria-label="Payment method">
          {METHODS.map(([value, label]) => (
            <button
              key={value}
              type="button"
              aria-pressed={method === value}
              onClick={() => onChooseMethod(value)}
              className={`rounded-lg border px-2 py-2 text-xs font-bold ${
                method === value
                  ? 'border-indigo-600 bg-indigo-600 text-white'
                  : 'border-slate-300 bg-white text-slate-700 hover:bg-slate-50'
              }`}
            >
              {label}
            </button>
          ))}
        </div>
        {method === 'Cash' && (
          <CashPanel
            currency={currency}
            netPayable={net}
            cashReceived={cashReceived}
            onCashChange={onCashChange}
            onConfirm={onConfirm}
          />
        )}
        {method === 'UPI' && <UpiPanel store={store} upiPayload={upiPayload} />}
        {method === 'Card' && <CardPanel currency={currency} netPayable={net} />}
        {method === 'Due' && (
          <DuePanel
            currency={currency}
            netPayable={net}
            missingCustomer={!hasCustomerForDue(customerPhone, customerName, customer)}
          />
        )}
      </div>
      {error && (
        <p
          role="alert"
          className="mx-5 mb-3 rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm font-semibold text-red-700"
        >
          The cloud refused this sale: {error}
        </p>
      )}
      <div className="flex justify-end gap-2 border-t border-slate-200 px-5 py-3">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
        >
          Cancel [Esc]
        </button>
        <button
          type="button"
          disabled={processing}
          onClick={onConfirm}
          className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-bold text-white hover:bg-emerald-700 disabled:opacity-60"
        >
          {processing && <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" />}
          Confirm &amp; Complete Sale [Enter / Ctrl+Enter]
        </button>
      </div>
    </Modal>
  );
}
