// The method-specific middle of the payment dialog.
import { quickCashValues, typedCash } from './paymentAmounts.js';
import { UPI_NOT_SET_UP_TEXT, upiQrText } from './upiPayload.js';
import UpiQrImage from './UpiQrImage.jsx';

const fixed2 = (value) => Number(value || 0).toFixed(2);

export function CashPanel({ currency, netPayable, cashReceived, onCashChange, onConfirm }) {
  const amount = typedCash(cashReceived);
  return (
    <div className="space-y-3">
      <div className="flex items-baseline justify-between">
        <label htmlFor="pos-cash-received" className="text-sm font-semibold text-slate-700">
          Cash Received from Customer ({currency}):
        </label>
        <span className="text-xs text-slate-400">Press Enter to confirm</span>
      </div>
      <input
        id="pos-cash-received"
        type="number"
        step="any"
        autoFocus
        value={cashReceived}
        placeholder={`e.g. ${netPayable}`}
        onChange={(event) => onCashChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            onConfirm();
          }
        }}
        className="h-12 w-full rounded-lg border-2 border-slate-300 px-3 text-2xl font-bold outline-none focus:border-emerald-500"
      />
      <div className="flex flex-wrap items-center gap-1.5 text-xs">
        <span className="font-semibold text-slate-500">Quick:</span>
        <button
          type="button"
          onClick={() => onCashChange(String(netPayable))}
          className="rounded border border-emerald-300 bg-emerald-50 px-2 py-1 font-semibold text-emerald-700 hover:bg-emerald-100"
        >
          Exact ({netPayable.toFixed(0)})
        </button>
        {quickCashValues(netPayable).map((value) => (
          <button
            key={value}
            type="button"
            onClick={() => onCashChange(String(value))}
            className="rounded border border-slate-300 bg-white px-2 py-1 font-semibold text-slate-700 hover:bg-slate-100"
          >
            ₹{value}
          </button>
        ))}
      </div>
      {amount > netPayable && (
        <div className="flex items-center justify-between rounded-lg bg-emerald-50 px-3 py-2 text-emerald-800">
          <span className="text-sm font-semibold">Return Change to Customer:</span>
          <span className="text-lg font-extrabold" data-testid="change-amount">
            {currency} {fixed2(amount - netPayable)}
          </span>
        </div>
      )}
      {amount > 0 && amount < netPayable && (
        <div className="flex items-center justify-between rounded-lg bg-amber-50 px-3 py-2 text-amber-800">
          <span className="text-sm font-semibold">Remaining Balance will be recorded as Due:</span>
          <span className="text-lg font-extrabold" data-testid="remaining-due">
            {currency} {fixed2(netPayable - amount)}
          </span>
        </div>
      )}
    </div>
  );
}

// Without a payee (no UPI id in the store settings, or no link yet) there is no QR to show.
export function UpiPanel({ store, upiPayload }) {
  const text = upiQrText(upiPayload);
  if (!text && !store?.upi_id) {
    return (
      <div
        role="status"
        className="rounded-lg border border-amber-300 bg-amber-50 px-4 py-6 text-center text-amber-900"
      >
        <p className="font-semibold">{UPI_NOT_SET_UP_TEXT}</p>
        <p className="mt-1 text-xs">Add the store&apos;s UPI ID under Payment Gateway / UPI.</p>
      </div>
    );
  }
  return (
    <div className="flex flex-col items-center gap-1.5 text-center">
      {text ? (
        <UpiQrImage text={text} size={180} alt="Scan UPI QR" />
      ) : (
        <div style={{ width: 180, height: 180 }} className="animate-pulse rounded bg-slate-100" />
      )}
      <p className="text-sm font-semibold text-slate-700">Scan with GPay, PhonePe, Paytm</p>
      <p className="font-mono text-xs text-slate-500">
        {upiPayload?.upi_id || store?.upi_id || 'UPI: Not Configured'}
      </p>
      <p className="text-xs text-amber-700">Scan and verify payment before clicking Confirm.</p>
    </div>
  );
}

export function CardPanel({ currency, netPayable }) {
  return (
    <div className="rounded-lg bg-sky-50 px-4 py-6 text-center text-sky-900">
      <p className="font-semibold">Swipe or Tap Card on POS EDC Machine</p>
      <p className="mt-1 text-sm">
        Amount to charge: {currency} {fixed2(netPayable)}
      </p>
    </div>
  );
}

export function DuePanel({ currency, netPayable, missingCustomer }) {
  return (
    <div className="rounded-lg bg-rose-50 px-4 py-4 text-rose-900">
      <p className="font-semibold">Full Credit Sale (Customer Due):</p>
      <p className="mt-1 text-sm">
        Total amount {currency} {fixed2(netPayable)} will be added to customer&apos;s outstanding
        Khata balance.
      </p>
      {missingCustomer && (
        <p className="mt-2 text-sm font-semibold text-red-700">
          ⚠️ Customer phone or name is required for Credit / Due sales.
        </p>
      )}
    </div>
  );
}
