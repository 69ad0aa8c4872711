// An order as a printable receipt, in its store's currency.
import { Printer } from 'lucide-react';
import { localDateTime } from '../shared/dates.js';
import Dialog from '../shared/Dialog.jsx';
import { moneyText } from '../shared/money.js';
import { nameOf } from '../shared/records.js';
import { Button } from '../shared/ui.jsx';
import { invoiceNumber, receiptLines, receiptTotals } from './receiptLines.js';

function Row({ label, children, strong = false }) {
  return (
    <div className={`flex justify-between ${strong ? 'text-base font-bold' : ''}`}>
      <span>{label}</span>
      <span>{children}</span>
    </div>
  );
}

export default function ReceiptViewDialog({ order, currency, onClose }) {
  const money = (amount) => moneyText(amount, currency);
  const lines = receiptLines(order.items);
  return (
    <Dialog
      title="Sales Invoice Receipt"
      onClose={onClose}
      width="max-w-md"
      footer={
        <>
          <Button onClick={onClose}>Close</Button>
          <Button variant="primary" icon={Printer} onClick={() => window.print()}>
            Print Receipt
          </Button>
        </>
      }
    >
      <div className="space-y-4 font-mono text-sm text-slate-800" data-testid="receipt">
        <div className="text-center">
          <p className="text-base font-bold uppercase">{nameOf(order.store, 'RETAIL STORE')}</p>
          {order.store?.phone && <p>{order.store.phone}</p>}
          <p className="text-xs text-slate-500">{localDateTime(order.created_at)}</p>
        </div>
        <div className="space-y-0.5 border-y border-dashed border-slate-300 py-2">
          <p>Invoice: #{invoiceNumber(order)}</p>
          <p>Cashier: {nameOf(order.user, 'Staff')}</p>
          <p>Customer: {order.customer_name || 'Walk-in'}</p>
          <p>Phone: {order.customer_phone || 'N/A'}</p>
        </div>
        <table className="w-full">
          <thead>
            <tr className="border-b border-slate-300 text-left text-xs">
              <th className="py-1">Item / Description</th>
              <th className="py-1 text-right">Qty × Price</th>
              <th className="py-1 text-right">Total</th>
            </tr>
          </thead>
          <tbody>
            {lines.length === 0 ? (
              <tr>
                <td colSpan={3} className="py-2">
                  Standard Sale Total: {money(order.amount)}
                </td>
              </tr>
            ) : (
              lines.map((line, index) => (
                <tr key={index} data-testid="receipt-line">
                  <td className="py-1">{line.name}</td>
                  <td className="py-1 text-right">
                    {line.quantity} × {money(line.price)}
                  </td>
                  <td className="py-1 text-right">{money(line.total)}</td>
                </tr>
              ))
            )}
          </tbody>
        </table>
        <div className="space-y-1 border-t border-dashed border-slate-300 pt-2">
          {receiptTotals(order).map((row) => (
            <Row key={row.label} label={row.label}>
              {row.sign ?? ''}
              {money(row.amount)}
            </Row>
          ))}
          <Row label="Grand Total:" strong>
            {money(order.amount)}
          </Row>
          <Row label="Payment Method:">{order.payment_method || 'CASH'}</Row>
        </div>
        <div className="border-t border-dashed border-slate-300 pt-2 text-center text-xs text-slate-500">
          <p>Thank you for your business!</p>
          <p>Powered by Vesk - ERP</p>
        </div>
      </div>
    </Dialog>
  );
}
