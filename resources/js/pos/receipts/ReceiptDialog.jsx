/**
 * Receipt and invoice dialog shown after a sale, on F12 at the counter and on "Reprint" in the
 * sales register. Renders nothing while closed or without an order; it is portalled to <body>.
 *
 * Props:
 * - order:   the sale to print: a SaleOrder from the counter, or a cloud / offline order with the
 *            same fields (inv_id, items, amount, paid, due, customer_phone, whatsapp_url, ...).
 * - store:   the store record (name, currency, print_format, thermal_settings, receipt_header,
 *            receipt_footer, upi_id, bank fields, ...). Without one: { name: "Vesk Store",
 *            currency: "Rs." }.
 * - open:    whether the dialog is shown.
 * - onClose: called by Escape, the close button and "Done / New Sale".
 * - autoPrint: whether this opening may print by itself (default true): with the store's
 *              auto_print_receipt on, the desktop window prints the receipt silently as soon as
 *              the dialog opens, once per invoice. Pass false where the dialog shows an old sale
 *              (a reprint from the sales register).
 *
 * Print format: each opening starts on store.print_format ("thermal", the default, or
 * "tally_half_a4"); the switch in the header changes it for this opening only.
 *
 * Printing: in the desktop window the host prints the document on its own paper (the roll's
 * width and the receipt's height, or half an A4 sheet) to the printer it remembers for the
 * format, and shows its print dialog for the first print, for Shift with the print button or
 * Enter, and for "Choose printer…". In a browser, the browser's print dialog (window.print).
 *
 * Keys (window, capture phase): Escape closes; Enter prints from 250 ms after opening, unless
 * auto-repeated, unless another button has the focus, and unless an earlier window listener has
 * already handled the press (defaultPrevented), so the counter's Ctrl+Enter prints once.
 */
import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { CircleCheck, FileText, MessageCircle, Printer, Receipt, Settings2, X } from 'lucide-react';
import HalfA4TaxInvoice from './HalfA4TaxInvoice.jsx';
import ReceiptPrintStyle from './ReceiptPrintStyle.jsx';
import ThermalReceipt from './ThermalReceipt.jsx';
import { DESKTOP_PRINT_ZOOM, canPrintThroughHost, printReceiptDocument } from './hostPrint.js';
import { useOpenReceiptPrint } from './openReceipt.js';
import { DEFAULT_STORE, PRINT_FORMATS } from './receiptConfig.js';
import { currencyOf } from './orderFields.js';
import { normalizeThermalSettings } from './thermalSettings.js';
import { useAutoPrint } from './useAutoPrint.js';
import { useReceiptKeys } from './useReceiptKeys.js';
import { whatsappShareUrl } from './whatsappShare.js';

function initialFormat(store) {
  return store.print_format === PRINT_FORMATS.halfA4 ? PRINT_FORMATS.halfA4 : PRINT_FORMATS.thermal;
}

function FormatSwitch({ format, onChange, paperWidth }) {
  const options = [
    [PRINT_FORMATS.thermal, `Thermal Roll (${paperWidth}mm)`, Receipt],
    [PRINT_FORMATS.halfA4, 'Tally Prime (Half-A4)', FileText],
  ];
  return (
    <div className="flex rounded-lg bg-slate-100 p-1" role="group" aria-label="Print format">
      {options.map(([value, label, Icon]) => (
        <button
          key={value}
          type="button"
          aria-pressed={format === value}
          onClick={() => onChange(value)}
          className={`flex items-center gap-1.5 rounded-md px-3 py-1.5 text-xs font-semibold ${
            format === value
              ? 'bg-white text-indigo-700 shadow'
              : 'text-slate-600 hover:text-slate-900'
          }`}
        >
          <Icon className="h-3.5 w-3.5" aria-hidden="true" />
          {label}
        </button>
      ))}
    </div>
  );
}

function OpenReceiptDialog({ order, store, onClose, autoPrint }) {
  const [format, setFormat] = useState(() => initialFormat(store));
  const printButtonRef = useRef(null);
  const documentRef = useRef(null);
  const thermal = format === PRINT_FORMATS.thermal;
  const settings = normalizeThermalSettings(store.thermal_settings);
  const hostPrinting = canPrintThroughHost();

  // Measured at the moment of printing, so the roll's page is exactly as long as the receipt.
  const print = ({ dialog = false } = {}) =>
    printReceiptDocument({
      format,
      paperWidth: settings.paper_width,
      contentHeightPx: documentRef.current?.scrollHeight ?? 0,
      dialog,
    });
  useReceiptKeys({
    onClose,
    onPrint: (event) => print({ dialog: event.shiftKey }),
    printButtonRef,
  });
  useAutoPrint({
    enabled: hostPrinting && autoPrint && store.auto_print_receipt === true,
    invoice: order.inv_id,
    print,
  });
  useOpenReceiptPrint(print);

  const cur = currencyOf(store, 'Rs.');
  const storeName = store.name ?? DEFAULT_STORE.name;
  const shareOnWhatsapp = () =>
    window.open(whatsappShareUrl(order, storeName, cur), '_blank', 'noopener,noreferrer');

  return (
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-slate-900/60 p-4"
      role="dialog"
      aria-modal="true"
      aria-labelledby="receipt-dialog-title"
    >
      <div className="flex max-h-full w-full max-w-4xl flex-col overflow-hidden rounded-xl bg-white shadow-2xl">
        <header className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-200 px-5 py-3">
          <div className="flex items-center gap-3">
            <CircleCheck className="h-7 w-7 text-emerald-600" aria-hidden="true" />
            <div>
              <h2 id="receipt-dialog-title" className="text-base font-bold text-slate-900">
                Sale Completed - #{order.inv_id}
              </h2>
              <p className="text-xs text-slate-500">
                Invoice ready for printing or digital sharing
              </p>
            </div>
          </div>
          <div className="flex items-center gap-2">
            <FormatSwitch format={format} onChange={setFormat} paperWidth={settings.paper_width} />
            <button
              type="button"
              onClick={onClose}
              title="Close"
              aria-label="Close"
              className="rounded-md p-1.5 text-slate-500 hover:bg-slate-100 hover:text-slate-900"
            >
              <X className="h-5 w-5" aria-hidden="true" />
            </button>
          </div>
        </header>

        <div className="min-h-0 flex-1 overflow-auto bg-slate-200 p-5">
          <div
            id="printable-invoice"
            ref={documentRef}
            className={`mx-auto bg-white shadow-lg ${thermal ? 'w-fit' : 'w-fit max-w-full'}`}
          >
            {thermal ? (
              <ThermalReceipt order={order} store={store} />
            ) : (
              <HalfA4TaxInvoice order={order} store={store} />
            )}
          </div>
        </div>

        <footer className="flex flex-wrap items-center justify-between gap-3 border-t border-slate-200 px-5 py-3">
          <div className="text-sm text-slate-700">
            <span className="font-semibold">
              Total Bill: {cur} {order.amount ?? 0} | Paid: {cur} {order.paid ?? 0}
            </span>
            {Number(order.due) > 0 && (
              <span className="ml-3 font-semibold text-rose-600">
                Due: {cur} {order.due}
              </span>
            )}
          </div>
          <div className="flex flex-wrap items-center gap-2">
            {order.customer_phone && (
              <button
                type="button"
                onClick={shareOnWhatsapp}
                title="Send invoice via WhatsApp"
                className="flex items-center gap-1.5 rounded-lg bg-emerald-600 px-3 py-2 text-sm font-semibold text-white hover:bg-emerald-700"
              >
                <MessageCircle className="h-4 w-4" aria-hidden="true" />
                WhatsApp Invoice
              </button>
            )}
            {hostPrinting && (
              <button
                type="button"
                onClick={() => print({ dialog: true })}
                title="Choose the printer for this format, then print"
                className="flex items-center gap-1.5 rounded-lg border border-slate-300 px-3 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
              >
                <Settings2 className="h-4 w-4" aria-hidden="true" />
                Choose printer…
              </button>
            )}
            <button
              ref={printButtonRef}
              type="button"
              onClick={(event) => print({ dialog: event.shiftKey })}
              title={hostPrinting ? 'Shift+click or Shift+Enter: choose the printer' : undefined}
              data-primary-print="true"
              className="flex items-center gap-1.5 rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700"
            >
              <Printer className="h-4 w-4" aria-hidden="true" />
              {thermal ? 'Print Receipt' : 'Print Invoice'}
            </button>
            <button
              type="button"
              onClick={onClose}
              className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
            >
              Done / New Sale
            </button>
          </div>
        </footer>
      </div>
      {/* After the document, so its ref is attached when the style measures it. */}
      <ReceiptPrintStyle
        thermal={thermal}
        settings={settings}
        documentRef={documentRef}
        zoom={hostPrinting ? DESKTOP_PRINT_ZOOM : 1}
      />
    </div>
  );
}

export default function ReceiptDialog({ order, store, open, onClose, autoPrint = true }) {
  if (!open || !order) return null;
  // Mounting on every opening resets the chosen format and restarts the Enter arming timer.
  return createPortal(
    <OpenReceiptDialog
      order={order}
      store={store ?? DEFAULT_STORE}
      onClose={onClose}
      autoPrint={autoPrint}
    />,
    document.body,
  );
}
