// The frame of a back-office list table: the column heads, then the page's rows or, while loading
// or with nothing to list, one row with a message across all columns.

// A record's row, dimmed while its delete waits to be sent.
export function RecordRow({ pending, children }) {
  const look = pending === 'delete' ? 'bg-red-50/40 text-slate-400' : 'hover:bg-slate-50';
  return <tr className={`border-t border-slate-100 ${look}`}>{children}</tr>;
}

export default function ListTable({ columns, message, children }) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-left text-sm">
        <thead className="bg-slate-50 text-xs font-semibold tracking-wide text-slate-500 uppercase">
          <tr>
            {columns.map((column) => (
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
        <tbody>
          {message ? (
            <tr>
              <td
                colSpan={columns.length}
                className="px-4 py-10 text-center text-sm text-slate-500"
              >
                {message}
              </td>
            </tr>
          ) : (
            children
          )}
        </tbody>
      </table>
    </div>
  );
}
