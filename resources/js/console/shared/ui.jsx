// Small pieces every console page draws: the page heading, buttons, tags and the loading panel.
import { AlertTriangle, Loader2 } from 'lucide-react';

export function PageHeader({ title, description, children }) {
  return (
    <div className="mb-6 flex flex-wrap items-start justify-between gap-4">
      <div>
        <h1 className="text-2xl font-bold text-slate-900">{title}</h1>
        {description && <p className="mt-1 text-sm text-slate-500">{description}</p>}
      </div>
      {children && <div className="flex flex-wrap items-center gap-2">{children}</div>}
    </div>
  );
}

const BUTTONS = {
  primary: 'border-slate-900 bg-slate-900 text-white hover:bg-slate-800',
  secondary: 'border-slate-200 bg-white text-slate-700 hover:bg-slate-50',
  danger: 'border-red-600 bg-red-600 text-white hover:bg-red-700',
  success: 'border-emerald-600 bg-emerald-600 text-white hover:bg-emerald-700',
};

export function Button({ variant = 'secondary', icon: Icon, spin = false, children, ...props }) {
  return (
    <button
      type="button"
      className={`inline-flex items-center justify-center gap-2 rounded-lg border px-4 py-2 text-sm font-semibold whitespace-nowrap transition disabled:cursor-not-allowed disabled:opacity-60 ${BUTTONS[variant]}`}
      {...props}
    >
      {Icon && <Icon className={`h-4 w-4 ${spin ? 'animate-spin' : ''}`} aria-hidden="true" />}
      {children}
    </button>
  );
}

// An icon-only button: its tooltip is its accessible name.
export function IconButton({ icon: Icon, title, tone = 'slate', spin = false, ...props }) {
  const tones = {
    slate: 'text-slate-500 hover:bg-slate-100 hover:text-slate-900',
    red: 'text-red-500 hover:bg-red-50 hover:text-red-700',
    green: 'text-emerald-600 hover:bg-emerald-50 hover:text-emerald-800',
    amber: 'text-amber-600 hover:bg-amber-50 hover:text-amber-800',
  };
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      className={`rounded-lg p-1.5 transition ${tones[tone]}`}
      {...props}
    >
      <Icon className={`h-4 w-4 ${spin ? 'animate-spin' : ''}`} aria-hidden="true" />
    </button>
  );
}

export const TONES = {
  green: 'border-emerald-200 bg-emerald-50 text-emerald-700',
  red: 'border-red-200 bg-red-50 text-red-700',
  amber: 'border-amber-200 bg-amber-50 text-amber-700',
  grey: 'border-slate-200 bg-slate-100 text-slate-600',
  blue: 'border-blue-200 bg-blue-50 text-blue-700',
  purple: 'border-purple-200 bg-purple-50 text-purple-700',
  dark: 'border-slate-800 bg-slate-900 text-slate-100',
};

export function Tag({ tone = 'grey', icon: Icon, mono = false, children }) {
  return (
    <span
      data-tone={tone}
      className={`inline-flex items-center gap-1 rounded-full border px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap ${
        mono ? 'font-mono' : ''
      } ${TONES[tone]}`}
    >
      {Icon && <Icon className="h-3 w-3" aria-hidden="true" />}
      {children}
    </span>
  );
}

export function LoadingPanel({ text }) {
  return (
    <div
      role="status"
      className="flex flex-col items-center justify-center gap-3 py-24 text-sm text-slate-500"
    >
      <Loader2 className="h-8 w-8 animate-spin text-slate-400" aria-hidden="true" />
      {text}
    </div>
  );
}

// One line saying why the figures on screen are not the cloud's latest.
export function FailureLine({ children, className = 'mb-4 rounded-lg border' }) {
  return (
    <p
      role="alert"
      className={`flex items-center gap-2 border-amber-200 bg-amber-50 px-4 py-2 text-sm text-amber-800 ${className}`}
    >
      <AlertTriangle className="h-4 w-4 shrink-0" aria-hidden="true" />
      {children}
    </p>
  );
}

export function Panel({ title, description, actions, children, className = '' }) {
  return (
    <section
      className={`rounded-xl border border-slate-200 bg-white p-5 shadow-sm ${className}`}
      aria-label={title}
    >
      {(title || actions) && (
        <div className="mb-4 flex flex-wrap items-start justify-between gap-3">
          <div>
            {title && <h2 className="text-base font-semibold text-slate-900">{title}</h2>}
            {description && <p className="mt-0.5 text-sm text-slate-500">{description}</p>}
          </div>
          {actions}
        </div>
      )}
      {children}
    </section>
  );
}
