// The store's security PIN: masked until revealed; the copy button puts it on the clipboard and
// shows a check mark for two seconds. A store without a PIN of its own shows the platform's
// default store PIN (a platform setting), marked as such.
import { useEffect, useState } from 'react';
import { Check, Copy, Eye, EyeOff, ShieldCheck } from 'lucide-react';
import { IconButton } from '../shared/ui.jsx';

export const COPIED_MS = 2000;
export const DEFAULT_PIN_TEXT = 'Platform default PIN; this store has none of its own.';

export default function PinCard({ pin, isDefault = false }) {
  const [revealed, setRevealed] = useState(false);
  const [copied, setCopied] = useState(false);
  const hasPin = pin !== null && pin !== undefined && String(pin) !== '';

  useEffect(() => {
    if (!copied) return undefined;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(String(pin));
      setCopied(true);
    } catch (error) {
      console.error('Copying the PIN failed:', error);
      window.alert('The PIN could not be copied to the clipboard.');
    }
  };

  return (
    <section
      aria-label="Store Security PIN"
      className="rounded-xl border border-slate-200 bg-white p-5 shadow-sm"
    >
      <div className="flex items-center gap-2 text-sm font-semibold text-slate-600">
        <ShieldCheck className="h-4 w-4 text-teal-600" aria-hidden="true" />
        Store Security PIN
      </div>
      <div className="mt-3 flex items-center gap-2">
        <span data-testid="store-pin" className="font-mono text-2xl font-bold tracking-widest">
          {!hasPin ? 'No PIN set' : revealed ? String(pin) : '••••'}
        </span>
        {hasPin && (
          <>
            <IconButton
              icon={revealed ? EyeOff : Eye}
              title={revealed ? 'Hide PIN' : 'Reveal PIN'}
              onClick={() => setRevealed((shown) => !shown)}
            />
            <IconButton
              icon={copied ? Check : Copy}
              title="Copy PIN"
              tone={copied ? 'green' : 'slate'}
              onClick={copy}
            />
          </>
        )}
      </div>
      {hasPin && isDefault && <p className="mt-2 text-xs text-slate-500">{DEFAULT_PIN_TEXT}</p>}
    </section>
  );
}
