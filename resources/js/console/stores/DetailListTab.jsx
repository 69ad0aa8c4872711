// One list tab of the store detail: a search box over the named fields, a count line and a
// plain table of the matching rows. The search text belongs to the page, so it survives a switch
// of tabs.
import { Search } from 'lucide-react';
import { rowsMatching } from './storeDetail.js';

export default function DetailListTab({ tab, rows, search, onSearch }) {
  const shown = rowsMatching(rows, search, tab.fields);
  return (
    <div>
      <div className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-200 px-4 py-3">
        <div className="relative w-full max-w-md">
          <Search
            className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-slate-400"
            aria-hidden="true"
          />
          <input
            type="search"
            aria-label={tab.placeholder}
            placeholder={tab.placeholder}
            value={search}
            onChange={(event) => onSearch(event.target.value)}
            className="w-full rounded-lg border border-slate-200 py-2 pr-3 pl-9 text-sm"
          />
        </div>
        <span className="text-sm font-medium text-slate-500">{tab.countText(shown.length)}</span>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full">
          <thead className="bg-slate-50">
            <tr>
              {tab.columns.map((column) => (
                <th
                  key={column.label}
                  className="px-4 py-3 text-left text-xs font-semibold tracking-wide text-slate-500 uppercase"
                >
                  {column.label}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {shown.length === 0 ? (
              <tr>
                <td
                  colSpan={tab.columns.length}
                  className="px-4 py-10 text-center text-sm text-slate-500"
                >
                  {tab.emptyText}
                </td>
              </tr>
            ) : (
              shown.map((row, index) => (
                <tr key={row.id ?? index} className="border-t border-slate-100">
                  {tab.columns.map((column) => (
                    <td key={column.label} className="px-4 py-3 text-sm text-slate-700">
                      {column.cell(row)}
                    </td>
                  ))}
                </tr>
              ))
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}
