// Title block of a back-office page: icon, title, subtitle and the page's own buttons. `tone`
// colours the icon by page family (indigo for the store's books, emerald for the catalogue).
const ICON_TONES = {
  indigo: 'bg-indigo-600',
  emerald: 'bg-emerald-600',
};

export default function PageHeader({ icon: Icon, title, subtitle, tone = 'indigo', children }) {
  return (
    <header className="flex flex-wrap items-start justify-between gap-4 rounded-xl border border-slate-200 bg-white p-5 shadow-sm">
      <div className="flex min-w-0 items-start gap-3">
        <span className={`rounded-lg ${ICON_TONES[tone]} p-2.5 text-white`}>
          <Icon className="h-6 w-6" aria-hidden="true" />
        </span>
        <div className="min-w-0">
          <h1 className="text-xl font-bold text-slate-900">{title}</h1>
          <p className="mt-1 text-sm text-slate-600">{subtitle}</p>
        </div>
      </div>
      {children && <div className="flex flex-wrap items-center gap-2">{children}</div>}
    </header>
  );
}
