// One figure card of a page's summary row.
const TONES = {
  red: 'bg-rose-50 text-rose-600',
  amber: 'bg-amber-50 text-amber-600',
  green: 'bg-emerald-50 text-emerald-600',
  indigo: 'bg-indigo-50 text-indigo-600',
};

export default function SummaryCard({ icon: Icon, title, value, caption, tone = 'indigo' }) {
  return (
    <section
      aria-label={title}
      className="flex items-start justify-between gap-3 rounded-xl border border-slate-200 bg-white p-4 shadow-sm"
    >
      <div className="min-w-0">
        <h2 className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{title}</h2>
        <p className="mt-1 truncate text-2xl font-bold text-slate-900 tabular-nums">{value}</p>
        <p className="mt-0.5 text-xs text-slate-500">{caption}</p>
      </div>
      <span className={`rounded-lg p-2 ${TONES[tone]}`}>
        <Icon className="h-5 w-5" aria-hidden="true" />
      </span>
    </section>
  );
}
