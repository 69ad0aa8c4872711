// Centred dialog over a dimmed page. Escape is handled by the counter's key map, which knows
// which of several open elements is on top.
export default function Modal({ labelledBy, width = 'max-w-lg', children }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-slate-900/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        className={`max-h-full w-full ${width} overflow-y-auto rounded-xl bg-white shadow-2xl`}
      >
        {children}
      </div>
    </div>
  );
}
