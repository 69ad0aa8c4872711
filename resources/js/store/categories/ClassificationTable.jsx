// The table of the active list: only the rows of the current page are drawn.
import PendingTag from '../products/PendingTag.jsx';
import RowActions from '../products/RowActions.jsx';
import { pendingState } from '../products/unsentChanges.js';

const COLUMNS = ['SL #', 'Name', 'Description', 'Linked Products', 'Actions'];

function MessageRow({ text }) {
  return (
    <tr>
      <td colSpan={COLUMNS.length} className="px-4 py-10 text-center text-sm text-slate-500">
        {text}
      </td>
    </tr>
  );
}

export default function ClassificationTable({
  kind,
  rows,
  firstNumber,
  loading,
  unsent,
  onEdit,
  onDelete,
}) {
  let body;
  if (loading) body = <MessageRow text="Loading data..." />;
  else if (rows.length === 0) body = <MessageRow text={kind.emptyText} />;
  else
    body = rows.map((record, position) => {
      const pending = pendingState(unsent, record);
      return (
        <tr
          key={record.id}
          className={`border-t border-slate-100 ${pending === 'delete' ? 'bg-red-50/40 text-slate-400' : 'hover:bg-slate-50'}`}
        >
          <td className="px-4 py-3 text-slate-500">{firstNumber + position}</td>
          <td className="px-4 py-3 font-medium text-slate-900">
            {record.name}
            <PendingTag state={pending} />
          </td>
          <td className="max-w-md truncate px-4 py-3 text-slate-600">
            {record.description || '-'}
          </td>
          <td className="px-4 py-3">
            <span className="inline-block rounded-full bg-slate-100 px-2.5 py-0.5 text-xs font-semibold text-slate-700">
              {record.products_count ?? 0}
            </span>
          </td>
          <td className="px-4 py-3">
            <RowActions
              disabled={pending === 'delete'}
              onEdit={() => onEdit(record)}
              onDelete={() => onDelete(record)}
            />
          </td>
        </tr>
      );
    });
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-left text-sm">
        <thead className="bg-slate-50 text-xs font-semibold tracking-wide text-slate-500 uppercase">
          <tr>
            {COLUMNS.map((column) => (
              <th
                key={column}
                scope="col"
                className={`px-4 py-3 ${column === 'Actions' ? 'text-right' : ''}`}
              >
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{body}</tbody>
      </table>
    </div>
  );
}
