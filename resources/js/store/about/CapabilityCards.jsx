import { CAPABILITIES } from './aboutFacts.js';

export default function CapabilityCards() {
  return (
    <section aria-labelledby="about-capabilities-heading" className="space-y-3">
      <div className="flex items-center gap-2">
        <h3 id="about-capabilities-heading" className="text-base font-bold text-slate-900">
          Core Technology & Capabilities
        </h3>
        <span className="rounded-full bg-emerald-100 px-2.5 py-0.5 text-xs font-semibold text-emerald-800">
          Enterprise Ready
        </span>
      </div>
      <div className="grid gap-4 md:grid-cols-2">
        {CAPABILITIES.map(({ title, badge, text, icon: Icon }) => (
          <article
            key={title}
            className="rounded-xl border border-slate-200 bg-white p-5 shadow-sm"
          >
            <div className="flex items-start justify-between gap-3">
              <span className="rounded-lg bg-slate-100 p-2 text-slate-700">
                <Icon className="h-5 w-5" aria-hidden="true" />
              </span>
              <span className="rounded-md border border-slate-200 px-2 py-0.5 text-xs font-semibold text-slate-600">
                {badge}
              </span>
            </div>
            <h4 className="mt-3 text-sm font-bold text-slate-900">{title}</h4>
            <p className="mt-1.5 text-sm leading-relaxed text-slate-600">{text}</p>
          </article>
        ))}
      </div>
    </section>
  );
}
