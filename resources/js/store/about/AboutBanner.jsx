import { Wifi, WifiOff } from 'lucide-react';
import { BUILD_TAG, EDITION, PRODUCT_NAME } from './aboutFacts.js';

function ConnectivityChip({ isOnline }) {
  const Icon = isOnline ? Wifi : WifiOff;
  return (
    <span
      className={`inline-flex items-center gap-1.5 rounded-full border px-3 py-1 text-xs font-semibold ${
        isOnline
          ? 'border-emerald-200 bg-emerald-50 text-emerald-700'
          : 'border-amber-200 bg-amber-50 text-amber-800'
      }`}
    >
      <Icon className="h-3.5 w-3.5" aria-hidden="true" />
      {isOnline ? 'Cloud Online' : 'Offline Active'}
    </span>
  );
}

export default function AboutBanner({ version, isOnline }) {
  return (
    <header className="flex flex-wrap items-center justify-between gap-4 rounded-xl border border-slate-200 bg-gradient-to-r from-white to-emerald-50 p-5 shadow-sm">
      <div className="flex min-w-0 items-center gap-4">
        <img src="/img/logo-trans.png" alt="Vesk" className="h-12 w-auto" draggable="false" />
        <div className="min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            <h2 className="text-xl font-bold text-slate-900">{PRODUCT_NAME}</h2>
            <span className="rounded-md bg-slate-900 px-2 py-0.5 text-xs font-semibold text-white">
              {version}
            </span>
          </div>
          <p className="mt-1 text-sm text-slate-600">{EDITION}</p>
        </div>
      </div>
      <div className="flex flex-col items-end gap-2">
        <p className="text-xs text-slate-500">
          Build: <span className="font-mono font-semibold text-slate-700">{BUILD_TAG}</span>
        </p>
        <ConnectivityChip isOnline={isOnline} />
      </div>
    </header>
  );
}
