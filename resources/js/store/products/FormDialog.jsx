// A modal form over the dimmed page, with its title, a refusal shown inside it, and the buttons
// "Cancel" and the save button, which reads "Saving..." and is disabled while saving. It closes
// only through "Cancel" or after a save.
import { useId } from 'react';
import { AlertTriangle } from 'lucide-react';

export default function FormDialog({
  title,
  width = 'max-w-2xl',
  error,
  saving,
  saveLabel,
  onSubmit,
  onCancel,
  children,
}) {
  const titleId = useId();
  const submit = (event) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-slate-900/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={`max-h-full w-full ${width} overflow-y-auto rounded-xl bg-white shadow-2xl`}
      >
        <form onSubmit={submit}>
          <h2 id={titleId} className="border-b border-slate-200 px-6 py-4 text-lg font-semibold">
            {title}
          </h2>
          <div className="space-y-4 px-6 py-5">
            {error && (
              <p
                role="alert"
                className="flex items-start gap-2 rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700"
              >
                <AlertTriangle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
                <span>{error}</span>
              </p>
            )}
            {children}
          </div>
          <div className="flex justify-end gap-3 border-t border-slate-200 bg-slate-50 px-6 py-4">
            <button
              type="button"
              onClick={onCancel}
              className="rounded-lg border border-slate-300 bg-white px-4 py-2 text-sm font-medium text-slate-700 hover:bg-slate-100"
            >
              Cancel
            </button>
            <button
              type="submit"
              disabled={saving}
              className="rounded-lg bg-emerald-600 px-5 py-2 text-sm font-semibold text-white hover:bg-emerald-700 disabled:cursor-not-allowed disabled:opacity-60"
            >
              {saving ? 'Saving...' : saveLabel}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
