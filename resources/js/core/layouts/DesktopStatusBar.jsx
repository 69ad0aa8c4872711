// The desktop-software layout's status bar: store, user, connectivity, pending work, the age of
// the oldest unsent sale and a clock.
import useClock from './useClock.js';
import useUnsentAge from './useUnsentAge.js';

const AGE_COLOURS = {
  normal: 'bg-blue-600 text-white',
  amber: 'bg-amber-400 text-slate-900',
  red: 'bg-red-600 text-white',
};

export default function DesktopStatusBar({
  storeName,
  userName,
  rank,
  offlineOperator,
  isOnline,
  pendingCount,
  oldestUnsentAt,
}) {
  const clock = useClock();
  const age = useUnsentAge(oldestUnsentAt);
  let connectivity;
  if (offlineOperator) connectivity = '🛡️ TOTAL OFFLINE (Local Engine Active)';
  else if (isOnline)
    connectivity = (
      <span className="flex items-center gap-1.5">
        <span className="h-1.5 w-1.5 rounded-full bg-emerald-300" aria-hidden="true" />
        ONLINE (Cloud Connected)
      </span>
    );
  else connectivity = 'OFFLINE MODE (IndexedDB Active)';

  return (
    <footer className="flex h-6 shrink-0 items-center justify-between gap-4 bg-blue-700 px-3 text-[11px] text-white">
      <div className="flex min-w-0 items-center gap-4 truncate">
        <span className="font-semibold">STATUS: READY</span>
        <span className="truncate">STORE: {storeName || 'Default Store'}</span>
        <span className="truncate">
          USER: {userName || 'Cashier'} [{rank || 'Staff'}]
        </span>
      </div>
      <div className="flex shrink-0 items-center gap-4">
        <span data-testid="status-connectivity">{connectivity}</span>
        {!offlineOperator && pendingCount > 0 && (
          <span className="rounded bg-amber-400 px-1.5 font-semibold text-slate-900">
            {pendingCount} Pending Sync
          </span>
        )}
        {!offlineOperator && age && (
          <span
            className={`rounded px-1.5 font-semibold ${AGE_COLOURS[age.level]}`}
            data-level={age.level}
          >
            {age.text}
          </span>
        )}
        <span className="font-mono tabular-nums" aria-label="Clock">
          {clock}
        </span>
      </div>
    </footer>
  );
}
