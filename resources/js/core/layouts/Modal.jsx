// Centred dialog over a dimmed page. Escape is the caller's: the counter's key map knows which
// of several open elements is on top; `onKeyDown` serves a dialog that handles its own keys.
export default function Modal({ labelledBy, width = 'max-w-lg', onKeyDown, children }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-slate-900/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        onKeyDown={onKeyDown}
        className={`max-h-full w-full ${width} overflow-y-auto rounded-xl bg-white shadow-2xl`}
      >
        {children}
      </div>
    </div>
  );
}
