// The live preview slip of the thermal calibration, printed alone by "Print Calibration Slip".
import { calibrationSlip } from './calibrationSlip.js';
import { SLIP_ID } from './slipPrintStyle.js';

// n: the normalised calibration record; store: the form's name, contact, header, footer and
// currency as being edited; ref: the slip element, measured for the printed page height.
export default function CalibrationSlip({ n, store, ref }) {
  const slip = calibrationSlip(n);
  const small = { fontSize: `${slip.small}px` };
  const lines = [
    [store.address, store.address],
    [store.phone, `Tel: ${store.phone}`],
    [store.gst_number, `GSTIN: ${store.gst_number}`, 'font-semibold'],
    [store.receipt_header, store.receipt_header, 'whitespace-pre-line'],
  ];
  return (
    <div>
      <div className="mb-1 flex justify-between gap-2 text-[11px] text-slate-500">
        <span>{slip.caption}</span>
        <span>{slip.typeCaption}</span>
      </div>
      <div
        id={SLIP_ID}
        ref={ref}
        data-testid={SLIP_ID}
        className="box-border overflow-hidden border border-slate-300 bg-white text-black shadow-md"
        style={slip.box}
      >
        <div className="text-center">
          <div className="font-bold" style={{ fontSize: `${n.header_font_size}px` }}>
            {(store.name || 'Store Name').toUpperCase()}
          </div>
          {lines.map(
            ([value, shown, className = ''], i) =>
              value && (
                <div key={i} className={className} style={small}>
                  {shown}
                </div>
              ),
          )}
        </div>
        <div className="my-[0.5em] border-y border-dashed border-black py-[0.3em]" style={small}>
          {slip.rows.map(([left, right]) => (
            <div key={left} className="flex justify-between gap-2">
              <span>{left}</span>
              <span>{right}</span>
            </div>
          ))}
        </div>
        <div style={small}>Column Boundary Check ({n.chars_per_line} cols):</div>
        <div className="break-all" style={small} data-testid="slip-ruler">
          {slip.ruler}
        </div>
        <div className="mt-[0.5em] flex justify-between gap-2 border-t border-dashed border-black pt-[0.3em] font-bold">
          <span>Alignment Check</span>
          <span>{`${store.currency.trim() || 'Rs.'} 0.00`}</span>
        </div>
        {store.receipt_footer && (
          <div
            className="mt-[0.5em] text-center whitespace-pre-line"
            style={{ fontSize: `${slip.footerSize}px` }}
            data-testid="slip-footer"
          >
            {store.receipt_footer}
          </div>
        )}
      </div>
    </div>
  );
}
