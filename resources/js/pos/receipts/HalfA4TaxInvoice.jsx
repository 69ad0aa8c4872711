// Boxed GST tax invoice for half an A4 sheet, with the amount in words and the bank details.
// The table's outer cell borders are dropped where the box border already draws the edge.
import { amountInWords } from './amountInWords.js';
import { currencyOf, money, readOrder, toAmount } from './orderFields.js';
import { THERMAL_FONT_STACKS } from './thermalSettings.js';

const DEFAULT_HSN = '998311';
const DEFAULT_ADDRESS = 'Commercial Hub, Main Market';
// Printed where the store has not entered its own bank details; plainly placeholders, so nobody
// mistakes them for a real account.
const SAMPLE_BANK = {
  bank_name: 'Sample Bank (set in Store Settings)',
  bank_account_no: '00000000000000',
  bank_branch: 'Downtown',
  bank_ifsc: 'SMPL0000000',
};
const DECLARATION =
  'We declare that this invoice shows the actual price of the goods described and that all ' +
  'particulars are true and correct. Goods once sold will not be taken back without valid bill. ' +
  'Subject to local jurisdiction.';

const cell = 'border border-black px-1.5 py-0.5';

function bankField(store, field) {
  return store[field] || SAMPLE_BANK[field];
}

function Amount({ label, value, className = '' }) {
  return (
    <div className={`flex justify-between gap-3 ${className}`}>
      <span>{label}</span>
      <span className="text-right whitespace-nowrap tabular-nums">{value}</span>
    </div>
  );
}

export default function HalfA4TaxInvoice({ order, store }) {
  if (!order || !store) return null;
  const o = readOrder(order);
  const cur = currencyOf(store, 'INR');
  const grand = o.netTotal;
  const tax = o.lines.reduce((sum, line) => sum + toAmount(line.tax_amount), 0);
  const halfTax = tax / 2;
  const quantity = o.lines.reduce((sum, line) => sum + toAmount(line.quantity), 0);

  // The padding keeps the box clear of the sheet's unprintable edge.
  return (
    <div className="mx-auto w-fit bg-white p-[4mm]">
      <div
        className="box-border w-[680px] border-2 border-black bg-white text-[11px] leading-tight text-black"
        style={{ fontFamily: THERMAL_FONT_STACKS.sans }}
        data-testid="half-a4-invoice"
      >
        <div className="border-b border-black py-1 text-center">
          <div className="text-[15px] font-bold tracking-[0.3em] uppercase">Tax Invoice</div>
          <div className="text-[9px]">(Issued under Section 31 of CGST Act / GST Rules)</div>
        </div>

        <div className="grid grid-cols-2 border-b border-black">
          <div className="border-r border-black p-1.5">
            <div className="text-[13px] font-bold uppercase">{store.name}</div>
            <div className="whitespace-pre-line">{store.address || DEFAULT_ADDRESS}</div>
            <div>Phone: {store.phone || '-'}</div>
            <div>Email: {store.email || '-'}</div>
            {store.gst_number && <div className="font-semibold">GSTIN/UIN: {store.gst_number}</div>}
            {store.state && <div>State: {store.state}</div>}
          </div>
          <div className="p-1.5">
            <div className="flex justify-between gap-2">
              <span className="font-semibold">Invoice No.: #{o.invoiceNo}</span>
              <span>Dated: {o.date}</span>
            </div>
            <div className="flex justify-between gap-2">
              <span>Mode of Pay: {o.method}</span>
              <span>Time: {o.time}</span>
            </div>
            <div className="mt-1 border-t border-black pt-1 font-semibold">Buyer (Bill To):</div>
            <div className="font-bold">{o.customerName ?? 'Cash Counter / Walk-in Buyer'}</div>
            {o.customerPhone && <div>Contact: {o.customerPhone}</div>}
          </div>
        </div>

        <table className="w-full border-collapse tabular-nums [&_tr>:first-child]:border-l-0 [&_tr>:last-child]:border-r-0">
          <thead>
            <tr className="bg-gray-100 text-left whitespace-nowrap">
              <th className={`${cell} w-[46px]`}>Sl No.</th>
              <th className={cell}>Description of Goods</th>
              <th className={`${cell} w-[62px]`}>HSN/SAC</th>
              <th className={`${cell} w-[40px] text-right`}>Qty</th>
              <th className={`${cell} w-[74px] text-right`}>Rate ({cur})</th>
              <th className={`${cell} w-[36px]`}>per</th>
              <th className={`${cell} w-[52px] text-right`}>Disc %</th>
              <th className={`${cell} w-[92px] text-right`}>Amount ({cur})</th>
            </tr>
          </thead>
          <tbody>
            {o.lines.map((line, index) => (
              <tr key={index} className="align-top">
                <td className={cell}>{index + 1}</td>
                <td className={`${cell} font-semibold break-words`}>{line.name}</td>
                <td className={cell}>{line.hsn_code || DEFAULT_HSN}</td>
                <td className={`${cell} text-right`}>{line.quantity}</td>
                <td className={`${cell} text-right`}>{money(line.price)}</td>
                <td className={cell}>{line.unit || 'Pcs'}</td>
                <td className={`${cell} text-right`}>
                  {toAmount(line.discount) > 0 ? money(line.discount) : '-'}
                </td>
                <td className={`${cell} text-right font-semibold`}>{money(line.total)}</td>
              </tr>
            ))}
            <tr className="h-7 align-top" data-testid="filler-row">
              <td className={cell} />
              <td className={`${cell} text-[10px] italic`}>
                {tax > 0 && `Includes CGST (${money(halfTax)}) + SGST (${money(halfTax)})`}
              </td>
              {Array.from({ length: 6 }, (_, i) => (
                <td key={i} className={cell} />
              ))}
            </tr>
            <tr className="bg-gray-100 font-bold">
              <td className={cell} colSpan={3}>
                Total
              </td>
              <td className={`${cell} text-right`}>{quantity}</td>
              <td className={`${cell} text-right`} colSpan={3}>
                Grand Total:
              </td>
              <td className={`${cell} text-right whitespace-nowrap`}>
                {cur} {money(grand)}
              </td>
            </tr>
          </tbody>
        </table>

        <div className="grid grid-cols-[3fr_2fr] border-b border-black">
          <div className="border-r border-black p-1.5">
            <div>Amount Chargeable (in words):</div>
            <div className="font-bold">INR {amountInWords(grand)}</div>
            <div className="mt-1.5 font-semibold underline">Company&apos;s Bank Details:</div>
            <div>Bank Name: {bankField(store, 'bank_name')}</div>
            <div>A/C No.: {bankField(store, 'bank_account_no')}</div>
            <div>
              Branch &amp; IFS Code: {bankField(store, 'bank_branch')} /{' '}
              {bankField(store, 'bank_ifsc')}
            </div>
            {store.upi_id && <div>UPI VPA: {store.upi_id}</div>}
          </div>
          <div className="p-1.5">
            <Amount label="Sub Total:" value={`${cur} ${money(o.subTotal)}`} />
            {o.discount > 0 && (
              <Amount label="Total Discount:" value={`- ${cur} ${money(o.discount)}`} />
            )}
            <Amount label="CGST:" value={`${cur} ${money(halfTax)}`} />
            <Amount label="SGST:" value={`${cur} ${money(halfTax)}`} />
            <Amount
              label="Invoice Total:"
              value={`${cur} ${money(grand)}`}
              className="border-t border-black font-bold"
            />
            <Amount label="Paid:" value={`${cur} ${money(o.paid)}`} />
            {o.due > 0 && (
              <Amount label="Balance Due:" value={`${cur} ${money(o.due)}`} className="font-bold" />
            )}
            <div className="mt-1 text-right font-semibold">for {store.name}</div>
            <div className="h-6" />
            <div className="text-right">Authorised Signatory</div>
          </div>
        </div>

        <div className="p-1.5 text-[10px]">
          <span className="font-bold">Declaration: </span>
          {DECLARATION}
        </div>
      </div>
    </div>
  );
}
