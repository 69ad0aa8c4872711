// A small table drawn in full (no paging): heads, one row per record from `cells(row)`, and one
// row across the table with `emptyText` when there is nothing to show.
export default function PlainTable({ heads, rows, cells, emptyText, rowClassName, rowKey }) {
  return (
    <table className="w-full text-sm">
      <thead className="bg-slate-50">
        <tr>
          {heads.map((head) => (
            <th
              key={head}
              className="px-4 py-2.5 text-left text-xs font-semibold tracking-wide text-slate-500 uppercase"
            >
              {head}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? (
          <tr>
            <td colSpan={heads.length} className="px-4 py-8 text-center text-slate-500">
              {emptyText}
            </td>
          </tr>
        ) : (
          rows.map((row, index) => (
            <tr
              key={rowKey?.(row) ?? row.id ?? index}
              className={`border-t border-slate-100 ${rowClassName?.(row) ?? ''}`}
            >
              {cells(row).map((cell, column) => (
                <td key={heads[column]} className="px-4 py-2.5 text-slate-700">
                  {cell}
                </td>
              ))}
            </tr>
          ))
        )}
      </tbody>
    </table>
  );
}
