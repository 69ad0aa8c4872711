// The work that needs a person: each write the cloud refused (what, when, the cloud's message)
// with "Retry" and "Discard", notices about sent work, and the import of work made in
// total-offline mode. Discarding asks first and names what is lost; a refused sale is
// discarded only after its invoice number is typed.
import { useCallback, useEffect, useState } from 'react';
import { useSync } from '../sync/SyncContext.jsx';
import Modal from './Modal.jsx';

const button =
  'rounded-lg border px-3 py-1.5 text-xs font-semibold disabled:cursor-not-allowed disabled:opacity-50';

function when(iso) {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleString();
}

function plural(count, one, many) {
  return `${count} ${count === 1 ? one : many}`;
}

export function importSummary({ orders, mutations, payments }) {
  return [
    orders && plural(orders, 'sale', 'sales'),
    mutations && plural(mutations, 'change', 'changes'),
    payments && plural(payments, 'due payment', 'due payments'),
  ]
    .filter(Boolean)
    .join(', ');
}

function SaleDiscard({ item, onDiscard, onCancel }) {
  const [typed, setTyped] = useState('');
  const id = `discard-${item.id}`;
  return (
    <div className="mt-2 rounded-lg border border-red-200 bg-red-50 p-2">
      <label htmlFor={id} className="block text-xs font-semibold text-red-800">
        This sale will never reach the cloud or the books. Type its invoice number{' '}
        {item.record.inv_id} to discard it:
      </label>
      <div className="mt-1 flex gap-2">
        <input
          id={id}
          value={typed}
          autoComplete="off"
          onChange={(event) => setTyped(event.target.value)}
          className="min-w-0 flex-1 rounded border border-red-300 bg-white px-2 py-1 font-mono text-xs"
        />
        <button
          type="button"
          disabled={typed.trim() !== item.record.inv_id}
          onClick={onDiscard}
          className={`${button} border-red-600 bg-red-600 text-white`}
        >
          Discard sale
        </button>
        <button type="button" onClick={onCancel} className={`${button} border-slate-300`}>
          Keep
        </button>
      </div>
    </div>
  );
}

function AttentionRow({ item, onRetry, onDiscard }) {
  const [confirmingSale, setConfirmingSale] = useState(false);
  const notice = item.kind === 'notice';
  const discard = () => {
    if (item.kind === 'order') return setConfirmingSale(true);
    if (notice) return onDiscard(item);
    const lost = `Discard “${item.what}”? It will never reach the cloud, and this cannot be undone.`;
    if (window.confirm(lost)) onDiscard(item);
    return undefined;
  };
  return (
    <li className="border-b border-slate-100 px-5 py-3 last:border-b-0">
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <p className="font-semibold text-slate-800">{item.what}</p>
          <p className="text-xs text-slate-500">{when(item.when)}</p>
          {item.message && <p className="mt-1 text-xs text-red-700">{item.message}</p>}
        </div>
        <div className="flex shrink-0 gap-1.5">
          {!notice && (
            <button
              type="button"
              onClick={() => onRetry(item)}
              className={`${button} border-indigo-300 text-indigo-700 hover:bg-indigo-50`}
            >
              Retry
            </button>
          )}
          <button
            type="button"
            onClick={discard}
            className={`${button} border-red-300 text-red-700 hover:bg-red-50`}
          >
            {notice ? 'Dismiss' : 'Discard'}
          </button>
        </div>
      </div>
      {confirmingSale && (
        <SaleDiscard
          item={item}
          onDiscard={() => onDiscard(item)}
          onCancel={() => setConfirmingSale(false)}
        />
      )}
    </li>
  );
}

export default function SyncAttentionDialog({ open, onClose, storeName }) {
  const { loadAttention, retry, discard, importOfflineWork, importable, attentionCount } =
    useSync();
  const [items, setItems] = useState(null);

  const reload = useCallback(
    () => loadAttention().then(setItems, () => setItems([])),
    [loadAttention],
  );

  useEffect(() => {
    if (open) reload();
  }, [open, reload, attentionCount]);

  if (!open) return null;

  const act = (action) => async (item) => {
    await action(item);
    await reload();
  };
  const importWork = async () => {
    const what = importSummary(importable);
    const store = storeName || 'the signed-in store';
    if (
      !window.confirm(
        `Import ${what} made in Total Offline mode into ${store}? They will then be sent to the cloud as this store's.`,
      )
    )
      return;
    await importOfflineWork();
    await reload();
  };

  return (
    <Modal
      labelledBy="sync-attention-title"
      width="max-w-2xl"
      onKeyDown={(event) => event.key === 'Escape' && onClose()}
    >
      <div className="flex items-start justify-between border-b border-slate-200 px-5 py-4">
        <div>
          <h2 id="sync-attention-title" className="text-lg font-bold text-slate-800">
            Work that needs attention
          </h2>
          <p className="text-xs text-slate-500">
            The cloud refused these. Correct what it names and retry, or discard.
          </p>
        </div>
        <button
          type="button"
          aria-label="Close"
          title="Close"
          onClick={onClose}
          className="text-slate-400 hover:text-slate-700"
        >
          ✕
        </button>
      </div>
      {items === null ? (
        <p className="px-5 py-6 text-sm text-slate-500">Loading…</p>
      ) : items.length === 0 ? (
        <p className="px-5 py-6 text-sm text-slate-500">Nothing needs attention.</p>
      ) : (
        <ul aria-label="Refused writes" className="max-h-96 overflow-y-auto text-sm">
          {items.map((item) => (
            <AttentionRow
              key={`${item.kind}:${item.id}`}
              item={item}
              onRetry={act(retry)}
              onDiscard={act(discard)}
            />
          ))}
        </ul>
      )}
      {importable && (
        <div className="flex items-center justify-between gap-3 border-t border-slate-200 bg-sky-50 px-5 py-3 text-sm">
          <p className="text-sky-900">
            Made in Total Offline mode on this terminal, never sent: {importSummary(importable)}.
          </p>
          <button
            type="button"
            onClick={importWork}
            className={`${button} shrink-0 border-sky-600 bg-sky-600 text-white hover:bg-sky-700`}
          >
            Import into {storeName || 'this store'}
          </button>
        </div>
      )}
    </Modal>
  );
}
