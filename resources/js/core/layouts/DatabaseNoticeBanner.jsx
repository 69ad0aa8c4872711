// Tells the person when the device database needs them: another window holds an older version
// open (so this one cannot upgrade it yet), or a newer version opened in another window (so this
// page closed its connection and must be reloaded).
import { useEffect, useState } from 'react';
import { databaseNotice, onDatabaseNotice } from '../offline/db.js';

export const BLOCKED_TEXT =
  'Another Vesk window with an older version is holding the device database. Close or reload that window; sales made meanwhile are kept on this terminal.';
export const RELOAD_TEXT =
  'A newer version of Vesk is open in another window. Reload this page to keep working.';

export default function DatabaseNoticeBanner() {
  const [notice, setNotice] = useState(databaseNotice);
  useEffect(() => onDatabaseNotice(setNotice), []);
  if (!notice) return null;
  return (
    <div
      role="alert"
      className="fixed right-4 bottom-8 z-50 flex max-w-md items-center gap-3 rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm text-amber-900 shadow-lg"
    >
      <p>{notice === 'reload' ? RELOAD_TEXT : BLOCKED_TEXT}</p>
      {notice === 'reload' && (
        <button
          type="button"
          onClick={() => window.location.reload()}
          className="shrink-0 rounded-lg bg-amber-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-amber-700"
        >
          Reload
        </button>
      )}
    </div>
  );
}
