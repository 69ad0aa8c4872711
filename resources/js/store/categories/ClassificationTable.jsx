// The table of the active list: only the rows of the current page are drawn.
import ListTable, { RecordRow } from '../products/ListTable.jsx';
import PendingTag from '../products/PendingTag.jsx';
import RowActions from '../products/RowActions.jsx';
import { pendingState } from '../products/unsentChanges.js';

const COLUMNS = ['SL #', 'Name', 'Description', 'Linked Products', 'Actions'];

export default function ClassificationTable({
  kind,
  rows,
  firstNumber,
  loading,
  unsent,
  onEdit,
  onDelete,
}) {
  let message = null;
  if (loading) message = 'Loading data...';
  else if (rows.length === 0) message = kind.emptyText;
  return (
    <ListTable columns={COLUMNS} message={message}>
      {rows.map((record, position) => {
        const pending = pendingState(unsent, record);
        return (
          <RecordRow key={record.id} pending={pending}>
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
          </RecordRow>
        );
      })}
    </ListTable>
  );
}
