import Modal from '../../core/layouts/Modal.jsx';

export const SHORTCUT_ROWS = [
  ['Ctrl + K / F2', 'Focus Product Search & Barcode Bar'],
  ['Ctrl + Enter', 'Checkout & Open Payment Settlement'],
  ['Enter', 'Confirm & Finalize Sale (inside modal)'],
  ['Esc', 'Cancel Modal / Close Suggestions / Clear'],
  ['F4', 'Select or Register Customer Directory'],
  ['F8', 'Park Current Bill / Recall Parked Bill'],
  ['F9', 'Quick Cash Settlement Modal'],
  ['F10', 'Payment Method Options (UPI, Card, Due)'],
  ['F12', 'Reprint Last Completed Invoice'],
  ['F1', 'Open Keyboard Shortcuts Help'],
];

export default function ShortcutsDialog({ open, onClose }) {
  if (!open) return null;
  return (
    <Modal labelledBy="pos-shortcuts-title" width="max-w-md">
      <div className="flex items-center justify-between border-b border-slate-200 px-5 py-3">
        <h2 id="pos-shortcuts-title" className="text-lg font-bold text-slate-800">
          POS Keyboard Shortcuts
        </h2>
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
      <ul className="divide-y divide-slate-100 px-5 py-2">
        {SHORTCUT_ROWS.map(([key, description]) => (
          <li key={key} className="flex items-center justify-between py-2 text-sm">
            <span className="text-slate-700">{description}</span>
            <kbd className="rounded border border-slate-300 bg-slate-50 px-2 py-0.5 font-mono text-xs font-bold text-slate-700">
              {key}
            </kbd>
          </li>
        ))}
      </ul>
      <div className="flex justify-end border-t border-slate-200 px-5 py-3">
        <button
          type="button"
          onClick={onClose}
          className="rounded-lg bg-slate-800 px-4 py-2 text-sm font-semibold text-white hover:bg-slate-700"
        >
          Got it (Esc)
        </button>
      </div>
    </Modal>
  );
}
