// The side bar's navigation list and its user block, shared by the web store and console layouts.
import { Link } from 'react-router';
import { LogOut } from 'lucide-react';
import { isActivePath } from './navigation.js';

export function SideNavList({ items, currentPath, label }) {
  return (
    <nav aria-label={label} className="flex-1 space-y-0.5 overflow-y-auto px-3 py-3">
      {items.map((item) => {
        const active = isActivePath(currentPath, item.path);
        const Icon = item.icon;
        return (
          <Link
            key={item.path}
            to={item.path}
            aria-current={active ? 'page' : undefined}
            className={`group flex items-center gap-3 rounded-lg px-3 py-2 text-sm font-medium transition ${
              active
                ? 'bg-slate-900 text-white shadow-sm'
                : 'text-slate-600 hover:bg-slate-100 hover:text-slate-900'
            }`}
          >
            <Icon
              className={`h-4 w-4 shrink-0 ${active ? 'text-teal-300' : 'text-slate-400 group-hover:text-slate-600'}`}
              aria-hidden="true"
            />
            <span className="flex-1 truncate">{item.label}</span>
            {item.badge && (
              <span className="rounded bg-emerald-100 px-1.5 py-0.5 text-[10px] font-bold tracking-wide text-emerald-700 uppercase">
                {item.badge}
              </span>
            )}
          </Link>
        );
      })}
    </nav>
  );
}

export function SideUserBlock({ name, email, rank, onSignOut }) {
  const initial = (name || '?').trim().charAt(0).toUpperCase();
  return (
    <div className="border-t border-slate-200 p-3">
      <div className="flex items-center gap-3 rounded-lg bg-slate-50 p-2.5">
        <div className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-slate-900 text-sm font-bold text-teal-300">
          {initial}
        </div>
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-semibold text-slate-800">{name}</p>
          <p className="truncate text-xs text-slate-500">{email}</p>
          <span className="mt-1 inline-block rounded-full bg-teal-100 px-2 py-0.5 text-[10px] font-semibold text-teal-800">
            {rank}
          </span>
        </div>
      </div>
      <button
        type="button"
        onClick={onSignOut}
        className="mt-2 flex w-full items-center justify-center gap-2 rounded-lg border border-slate-200 px-3 py-2 text-sm font-medium text-slate-600 transition hover:border-red-200 hover:bg-red-50 hover:text-red-600"
      >
        <LogOut className="h-4 w-4" aria-hidden="true" />
        Sign Out
      </button>
    </div>
  );
}
