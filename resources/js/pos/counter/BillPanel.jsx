// Right panel of the counter: customer, cart lines, totals, park and pay buttons.
import { CreditCard, PauseCircle, ShoppingCart, Wallet } from 'lucide-react';
import CartLineRow from './CartLineRow.jsx';
import BillTotals from './BillTotals.jsx';
import ParkedBillsList from './ParkedBillsList.jsx';

function EmptyCart({ parkedBills, onRecall }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center py-6 text-center text-slate-400">
      <ShoppingCart className="h-10 w-10" aria-hidden="true" />
      <p className="mt-2 font-semibold text-slate-600">Cart is Empty</p>
      <p className="text-xs">Scan barcode or click products to start billing.</p>
      <ParkedBillsList parkedBills={parkedBills} onRecall={onRecall} />
    </div>
  );
}

export default function BillPanel({
  customerDetails,
  bill,
  totals,
  currency,
  processing,
  actions,
}) {
  const empty = bill.cart.length === 0;
  return (
    <aside
      aria-label="Bill"
      className="flex min-h-0 w-full flex-col gap-3 rounded-xl border border-slate-200 bg-white p-3 shadow-sm lg:w-[420px] lg:shrink-0 xl:w-[460px]"
    >
      {customerDetails}
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto">
        {empty ? (
          <EmptyCart parkedBills={bill.parkedBills} onRecall={actions.recallBill} />
        ) : (
          <ul>
            {bill.cart.map((line) => (
              <CartLineRow
                key={String(line.product_id)}
                line={line}
                currency={currency}
                onChangeQuantity={actions.changeQuantity}
                onRemove={actions.removeLine}
              />
            ))}
          </ul>
        )}
      </div>
      <BillTotals
        totals={totals}
        currency={currency}
        billDiscount={bill.billDiscount}
        discountType={bill.discountType}
        onDiscountChange={actions.setDiscount}
        onDiscountTypeChange={actions.setDiscountType}
      />
      <div className="flex flex-wrap gap-2">
        {!empty && (
          <button
            type="button"
            title="Park Current Bill (F8)"
            onClick={actions.parkBill}
            className="flex items-center gap-1.5 whitespace-nowrap rounded-lg border border-amber-300 bg-amber-50 px-2.5 py-2.5 text-[13px] font-semibold text-amber-800 hover:bg-amber-100"
          >
            <PauseCircle className="h-4 w-4" aria-hidden="true" /> Park Bill [F8]
          </button>
        )}
        <button
          type="button"
          disabled={empty || processing}
          onClick={() => actions.openPayment('Cash')}
          className="flex flex-1 items-center justify-center gap-1.5 whitespace-nowrap rounded-lg bg-emerald-600 px-2.5 py-2.5 text-[13px] font-bold text-white hover:bg-emerald-700 disabled:opacity-50"
        >
          <Wallet className="h-4 w-4" aria-hidden="true" /> Cash Pay [F9]
        </button>
        <button
          type="button"
          disabled={empty || processing}
          onClick={() => actions.openPayment(actions.lastMethod)}
          className="flex flex-1 items-center justify-center gap-1.5 whitespace-nowrap rounded-lg bg-indigo-600 px-2.5 py-2.5 text-[13px] font-bold text-white hover:bg-indigo-700 disabled:opacity-50"
        >
          <CreditCard className="h-4 w-4" aria-hidden="true" /> Checkout [Ctrl+Enter]
        </button>
      </div>
    </aside>
  );
}
