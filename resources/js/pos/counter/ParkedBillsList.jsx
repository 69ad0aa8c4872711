import { PauseCircle } from 'lucide-react';
import { parkedBillLabel } from './parkedBills.js';

export default function ParkedBillsList({ parkedBills, onRecall }) {
  if (parkedBills.length === 0) return null;
  return (
    <div className="mt-4 w-full text-left">
      <p className="mb-1.5 text-xs font-bold uppercase text-amber-700">
        Parked Bills ({parkedBills.length}):
      </p>
      <ul className="space-y-1.5">
        {parkedBills.map((parked) => (
          <li key={parked.id}>
            <button
              type="button"
              onClick={() => onRecall(parked.id)}
              className="flex w-full items-center justify-between rounded-md border border-amber-200 bg-amber-50 px-3 py-2 text-sm hover:bg-amber-100"
            >
              <span className="flex items-center gap-2 font-medium text-slate-800">
                <PauseCircle className="h-4 w-4 text-amber-600" aria-hidden="true" />
                {parkedBillLabel(parked)}
              </span>
              <span className="text-xs text-slate-500">{parked.time}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
