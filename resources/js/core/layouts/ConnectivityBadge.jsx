// The web store header's connectivity badge.
import { ShieldCheck, Wifi, WifiOff } from 'lucide-react';

export function ConnectivityBadge({ offlineOperator, isOnline }) {
  if (offlineOperator) {
    return (
      <span className="flex items-center gap-1.5 rounded-full border border-emerald-200 bg-emerald-50 px-3 py-1 text-xs font-semibold text-emerald-700">
        <ShieldCheck className="h-3.5 w-3.5" aria-hidden="true" />
        Total Offline (Local Engine)
      </span>
    );
  }
  if (isOnline) {
    return (
      <span
        title="Online"
        className="flex items-center gap-1.5 rounded-full border border-emerald-200 bg-emerald-50 px-3 py-1 text-xs font-semibold text-emerald-700"
      >
        <Wifi className="h-3.5 w-3.5" aria-hidden="true" />
        <span className="hidden sm:inline">Online</span>
      </span>
    );
  }
  return (
    <span className="flex animate-pulse items-center gap-1.5 rounded-full border border-red-200 bg-red-50 px-3 py-1 text-xs font-semibold text-red-700">
      <WifiOff className="h-3.5 w-3.5" aria-hidden="true" />
      Offline Mode
    </span>
  );
}
