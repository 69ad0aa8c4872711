import { Link } from 'react-router';
import { ShoppingCart } from 'lucide-react';

export default function DashboardBanner({ storeName }) {
  return (
    <header className="flex flex-wrap items-center justify-between gap-4 rounded-xl bg-gradient-to-r from-slate-900 to-emerald-800 p-6 text-white shadow-sm">
      <div className="min-w-0">
        <p className="text-xs font-semibold tracking-wider text-emerald-300 uppercase">
          Store Command Center
        </p>
        <h1 className="mt-1 truncate text-2xl font-bold">{storeName || 'Main Flagship Store'}</h1>
        <p className="mt-1 text-sm text-slate-200">
          Offline-enabled POS terminal, customer due ledger, and multi-theme retail operations
        </p>
      </div>
      <Link
        to="/store/pos"
        className="inline-flex items-center gap-2 rounded-lg bg-emerald-500 px-4 py-2.5 text-sm font-bold text-white shadow hover:bg-emerald-400"
      >
        <ShoppingCart className="h-4 w-4" aria-hidden="true" />
        Launch POS Counter [F8]
      </Link>
    </header>
  );
}
