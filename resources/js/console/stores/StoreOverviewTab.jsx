// The store detail's first tab: contact, financial settings and receipt texts.
import { localDateTime } from '../shared/dates.js';
import { Panel } from '../shared/ui.jsx';

function Facts({ items }) {
  return (
    <dl className="space-y-3">
      {items.map(([label, value]) => (
        <div key={label}>
          <dt className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{label}</dt>
          <dd className="mt-0.5 text-sm whitespace-pre-line text-slate-800">{value}</dd>
        </div>
      ))}
    </dl>
  );
}

export default function StoreOverviewTab({ store, currency }) {
  const hasReceiptTexts = Boolean(store.receipt_header || store.receipt_footer);
  return (
    <div className="grid gap-4 p-4 lg:grid-cols-2">
      <Panel title="Contact & Location">
        <Facts
          items={[
            ['Official Email', store.email || 'None'],
            ['Phone Number', store.phone || 'None'],
            ['Store Address', store.address || 'None'],
            ['Store Owner', store.owner?.name || 'Administrator'],
          ]}
        />
      </Panel>
      <Panel title="Financial & POS Config">
        <Facts
          items={[
            ['Operating Currency', currency],
            ['Tax / VAT Rate', `${store.vat_percent ?? '0'}%`],
            ['Registration Date', localDateTime(store.created_at, 'N/A')],
          ]}
        />
      </Panel>
      {hasReceiptTexts && (
        <Panel title="Thermal Receipt Configuration" className="lg:col-span-2">
          <Facts
            items={[
              ['Receipt Header', store.receipt_header || 'Standard Header'],
              ['Receipt Footer', store.receipt_footer || 'Thank You For Your Business'],
            ]}
          />
        </Panel>
      )}
    </div>
  );
}
