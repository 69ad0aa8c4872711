// The sync control of the web store header: "N waiting" (starts a run), the age of the oldest
// unsent sale, "M need attention" and work made in total-offline mode (both open the attention
// dialog). Absent when nothing waits.
import { AlertTriangle, Clock, HardDriveUpload, RefreshCw } from 'lucide-react';
import { useSync } from '../sync/SyncContext.jsx';
import useUnsentAge from './useUnsentAge.js';

const AGE_CLASSES = {
  normal: 'border-slate-200 bg-white text-slate-600',
  amber: 'border-amber-300 bg-amber-50 text-amber-800',
  red: 'border-red-300 bg-red-50 text-red-700',
};

export function syncLabel(count) {
  return `Sync (${count} waiting)`;
}

export function attentionLabel(count) {
  return `${count} need attention`;
}

export function importableLabel(importable) {
  return `${importable.total} from Total Offline mode`;
}

export default function SyncControl({ onOpenAttention }) {
  const {
    pendingOrdersCount,
    attentionCount,
    importable,
    oldestUnsentAt,
    isSyncing,
    isOnline,
    syncNow,
  } = useSync();
  const age = useUnsentAge(oldestUnsentAt);
  if (pendingOrdersCount === 0 && attentionCount === 0 && !importable) return null;
  const chip = 'flex items-center gap-1.5 rounded-lg border px-3 py-1.5 text-xs font-semibold';
  return (
    <div className="flex items-center gap-1.5" role="group" aria-label="Synchronisation">
      {pendingOrdersCount > 0 && (
        <button
          type="button"
          title="Sync offline orders to cloud"
          onClick={syncNow}
          disabled={isSyncing || !isOnline}
          className={`${chip} border-amber-300 bg-amber-50 text-amber-800 transition hover:bg-amber-100 disabled:cursor-not-allowed disabled:opacity-60`}
        >
          <RefreshCw
            className={`h-3.5 w-3.5 ${isSyncing ? 'animate-spin' : ''}`}
            aria-hidden="true"
          />
          {syncLabel(pendingOrdersCount)}
        </button>
      )}
      {age && (
        <span className={`${chip} ${AGE_CLASSES[age.level]}`} data-level={age.level}>
          <Clock className="h-3.5 w-3.5" aria-hidden="true" />
          {age.text}
        </span>
      )}
      {attentionCount > 0 && (
        <button
          type="button"
          onClick={onOpenAttention}
          className={`${chip} border-red-300 bg-red-50 text-red-700 hover:bg-red-100`}
        >
          <AlertTriangle className="h-3.5 w-3.5" aria-hidden="true" />
          {attentionLabel(attentionCount)}
        </button>
      )}
      {importable && (
        <button
          type="button"
          onClick={onOpenAttention}
          className={`${chip} border-sky-300 bg-sky-50 text-sky-800 hover:bg-sky-100`}
        >
          <HardDriveUpload className="h-3.5 w-3.5" aria-hidden="true" />
          {importableLabel(importable)}
        </button>
      )}
    </div>
  );
}
