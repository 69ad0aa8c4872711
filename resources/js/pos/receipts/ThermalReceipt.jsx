// Narrow roll receipt, sized in millimetres from the store's thermal calibration. It prints no
// tax line: the sub total is before tax and the net total includes it.
import { currencyOf, money, readOrder } from './orderFields.js';
import { normalizeThermalSettings, thermalFontStack } from './thermalSettings.js';

const round1 = (n) => Math.round(n * 10) / 10;

function DashedRule() {
  return <div className="my-[0.6em] border-t border-dashed border-black" />;
}

function Row({ label, value, className = '', style }) {
  return (
    <div className={`flex flex-wrap justify-between gap-x-2 ${className}`} style={style}>
      <span className="text-left">{label}</span>
      <span className="ml-auto text-right whitespace-nowrap tabular-nums">{value}</span>
    </div>
  );
}

export default function ThermalReceipt({ order, store }) {
  if (!order || !store) return null;
  const s = normalizeThermalSettings(store.thermal_settings);
  const o = readOrder(order);
  const cur = currencyOf(store, 'Rs.');
  const small = round1(Math.max(7, s.font_size - 1));
  const big = round1(s.font_size + 1);
  const tiny = round1(Math.max(7, s.font_size - 2));
  const bottom = s.padding_y + 2 * s.feed_lines;

  const blockStyle = {
    width: `${s.printable_width}mm`,
    maxWidth: '100%',
    padding: `${s.padding_y}mm ${s.padding_right}mm ${bottom}mm ${s.padding_left}mm`,
    fontSize: `${s.font_size}px`,
    lineHeight: s.line_height,
    letterSpacing: `${s.letter_spacing}px`,
    fontFamily: thermalFontStack(s.font_family),
    fontWeight: s.font_weight,
  };
  const smallText = { fontSize: `${small}px` };
  const tinyText = { fontSize: `${tiny}px` };

  return (
    <div
      className="box-border overflow-hidden bg-white text-center text-black"
      style={blockStyle}
      data-testid="thermal-receipt"
    >
      {store.name && (
        <div className="font-bold" style={{ fontSize: `${s.header_font_size}px` }}>
          {String(store.name).toUpperCase()}
        </div>
      )}
      {store.address && (
        <div className="whitespace-pre-line" style={smallText}>
          {store.address}
        </div>
      )}
      {store.phone && <div style={smallText}>Tel: {store.phone}</div>}
      {store.gst_number && (
        <div className="font-semibold" style={smallText}>
          GSTIN: {store.gst_number}
        </div>
      )}
      {store.receipt_header && (
        <div className="whitespace-pre-line text-gray-600" style={tinyText}>
          {store.receipt_header}
        </div>
      )}

      <div style={smallText}>
        <DashedRule />
        <Row
          label={<span className="whitespace-nowrap">Inv: #{o.invoiceNo}</span>}
          value={`${o.date} ${o.time}`.trim()}
        />
        <div className="text-left">Cust: {o.customerName ?? 'Walk-in'}</div>
        {o.customerPhone && <div className="text-left">Ph: {o.customerPhone}</div>}
        <DashedRule />
      </div>

      <table className="w-full table-fixed border-collapse tabular-nums" style={smallText}>
        <colgroup>
          <col style={{ width: '38%' }} />
          <col style={{ width: '18%' }} />
          <col style={{ width: '21%' }} />
          <col style={{ width: '23%' }} />
        </colgroup>
        <thead>
          <tr>
            <th className="text-left font-bold">Item</th>
            <th className="text-center font-bold">Qty</th>
            <th className="text-right font-bold">Rate</th>
            <th className="text-right font-bold">Amt</th>
          </tr>
          <tr aria-hidden="true">
            <td colSpan={4}>
              <div className="mt-[0.2em] mb-[0.3em] border-t border-dashed border-black" />
            </td>
          </tr>
        </thead>
        <tbody>
          {o.lines.map((line, index) => (
            <tr key={index} className="align-top">
              <td className="text-left break-words">{line.name}</td>
              <td className="text-center break-words">
                {`${line.quantity ?? ''} ${line.unit ?? ''}`.trim()}
              </td>
              <td className="text-right">{money(line.price)}</td>
              <td className="text-right font-semibold">{money(line.total)}</td>
            </tr>
          ))}
        </tbody>
      </table>

      <div style={smallText}>
        <DashedRule />
        <Row label="Sub Total:" value={`${cur}${money(o.subTotal)}`} />
        {o.discount > 0 && <Row label="Discount:" value={`-${cur}${money(o.discount)}`} />}
        <DashedRule />
        <Row
          label="NET TOTAL:"
          value={`${cur}${money(o.netTotal)}`}
          className="font-bold"
          style={{ fontSize: `${big}px` }}
        />
        <Row label={`Paid (${o.method ?? 'Cash'}):`} value={`${cur}${money(o.paid)}`} />
        {o.due > 0 && (
          <Row label="BALANCE DUE:" value={`${cur}${money(o.due)}`} className="font-bold" />
        )}
      </div>

      {store.upi_id && o.due > 0 && (
        <div className="mt-[0.6em] border border-dashed border-black p-[0.4em]" style={tinyText}>
          <div>Pay Pending Due via UPI:</div>
          <div className="font-bold break-all">{store.upi_id}</div>
        </div>
      )}

      <div style={tinyText}>
        <DashedRule />
        <div className="whitespace-pre-line">
          {store.receipt_footer || 'Thank you for your visit! Have a great day.'}
        </div>
        <div className="text-gray-500" style={{ fontSize: `${round1(Math.max(6.5, tiny - 1))}px` }}>
          Generated by Vesk Multi-Store ERP
        </div>
      </div>
    </div>
  );
}
