// Small building blocks shared by the sign-in and registration cards.
import { CircleAlert, LoaderCircle } from 'lucide-react';

export function ErrorBanner({ text }) {
  if (!text) return null;
  return (
    <div
      role="alert"
      className="flex items-start gap-2.5 rounded-lg border border-red-200 bg-red-50 px-3.5 py-3 text-sm text-red-700"
    >
      <CircleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}

export function FieldLabel({ htmlFor, required = false, children }) {
  return (
    <label
      htmlFor={htmlFor}
      className="mb-1.5 block text-xs font-semibold tracking-wide text-slate-600"
    >
      {children}
      {required && <span className="ml-0.5 text-red-500">*</span>}
    </label>
  );
}

export const inputClass =
  'block w-full rounded-lg border border-slate-300 bg-white px-3 py-2.5 text-sm text-slate-900 shadow-sm outline-none transition placeholder:text-slate-400 focus:border-teal-500 focus:ring-2 focus:ring-teal-500/20';

// An input with a leading icon drawn inside its left padding.
export function IconInput({ icon: Icon, className = '', ...props }) {
  return (
    <div className="relative">
      <Icon
        className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-slate-400"
        aria-hidden="true"
      />
      <input {...props} className={`${inputClass} pl-9 ${className}`} />
    </div>
  );
}

export function SubmitButton({ busy, children, className = '' }) {
  return (
    <button
      type="submit"
      disabled={busy}
      aria-busy={busy}
      className={`flex w-full items-center justify-center gap-2 rounded-lg bg-slate-900 px-4 py-3 text-sm font-semibold text-white shadow-sm transition hover:bg-slate-800 disabled:cursor-wait disabled:opacity-70 ${className}`}
    >
      {busy ? <LoaderCircle className="h-4 w-4 animate-spin" aria-label="Working" /> : null}
      {children}
    </button>
  );
}

export function Logo({ className = 'h-12' }) {
  return (
    <img
      src="/img/logo-trans.png"
      alt="Vesk"
      className={`mx-auto w-auto ${className}`}
      draggable="false"
    />
  );
}
