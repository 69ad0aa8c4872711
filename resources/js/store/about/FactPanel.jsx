// A titled panel of label/value rows, optionally led by one prominent line.
export default function FactPanel({ title, icon: Icon, lead, rows }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white shadow-sm">
      <h3 className="flex items-center gap-2 border-b border-slate-200 px-5 py-3 text-sm font-bold text-slate-900">
        <Icon className="h-4 w-4 text-emerald-600" aria-hidden="true" />
        {title}
      </h3>
      {lead && <p className="px-5 pt-3 text-base font-bold text-slate-900">{lead}</p>}
      <dl className="divide-y divide-slate-100 px-5 pb-1 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="flex items-baseline justify-between gap-4 py-2.5">
            <dt className="shrink-0 text-slate-500">{label}</dt>
            <dd className="text-right font-semibold break-words text-slate-800">{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
