import { BookOpen } from 'lucide-react';
import { LANGUAGES } from './manuals.js';

// Title block of the help centre with the language buttons; the current language is highlighted.
export default function HelpHeader({ manual, onChooseLanguage }) {
  return (
    <header className="flex flex-wrap items-start justify-between gap-4 rounded-xl border border-slate-200 bg-white p-5 shadow-sm">
      <div className="flex min-w-0 items-start gap-3">
        <span className="rounded-lg bg-emerald-600 p-2.5 text-white">
          <BookOpen className="h-6 w-6" aria-hidden="true" />
        </span>
        <div className="min-w-0">
          <h2 className="text-xl font-bold text-slate-900">{manual.title}</h2>
          <p className="mt-1 text-sm text-slate-600">{manual.subtitle}</p>
        </div>
      </div>
      <div
        role="group"
        aria-label="Manual language"
        className="flex shrink-0 rounded-lg border border-slate-200 bg-slate-100 p-1"
      >
        {LANGUAGES.map(({ code, label }) => {
          const current = code === manual.code;
          return (
            <button
              key={code}
              type="button"
              lang={code}
              aria-pressed={current}
              onClick={() => onChooseLanguage(code)}
              className={`rounded-md px-3.5 py-1.5 text-sm font-semibold transition ${
                current ? 'bg-slate-900 text-white shadow-sm' : 'text-slate-600 hover:bg-white'
              }`}
            >
              {label}
            </button>
          );
        })}
      </div>
    </header>
  );
}
