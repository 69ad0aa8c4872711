// The edit and delete buttons of a table row; both are off while the row's delete waits.
import { Pencil, Trash2 } from 'lucide-react';

const button =
  'rounded-md p-1.5 transition disabled:cursor-not-allowed disabled:opacity-30 disabled:hover:bg-transparent';

export default function RowActions({ disabled, onEdit, onDelete }) {
  return (
    <div className="flex justify-end gap-1">
      <button
        type="button"
        title="Edit"
        aria-label="Edit"
        disabled={disabled}
        onClick={onEdit}
        className={`${button} text-slate-500 hover:bg-slate-100 hover:text-emerald-700`}
      >
        <Pencil className="h-4 w-4" />
      </button>
      <button
        type="button"
        title="Delete"
        aria-label="Delete"
        disabled={disabled}
        onClick={onDelete}
        className={`${button} text-slate-500 hover:bg-red-50 hover:text-red-600`}
      >
        <Trash2 className="h-4 w-4" />
      </button>
    </div>
  );
}
