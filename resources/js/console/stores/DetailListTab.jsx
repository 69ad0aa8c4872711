// One list tab of the store detail: a search box over the named fields, a count line and a
// plain table of the matching rows. The search text belongs to the page, so it survives a switch
// of tabs.
import PlainTable from '../shared/PlainTable.jsx';
import SearchBox from '../shared/SearchBox.jsx';
import { rowsMatching } from './storeDetail.js';

export default function DetailListTab({ tab, rows, search, onSearch }) {
  const shown = rowsMatching(rows, search, tab.fields);
  return (
    <div>
      <div className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-200 px-4 py-3">
        <SearchBox
          placeholder={tab.placeholder}
          value={search}
          onChange={onSearch}
          className="w-full max-w-md"
        />
        <span className="text-sm font-medium text-slate-500">{tab.countText(shown.length)}</span>
      </div>
      <div className="overflow-x-auto">
        <PlainTable
          heads={tab.columns.map((column) => column.label)}
          rows={shown}
          cells={(row) => tab.columns.map((column) => column.cell(row))}
          emptyText={tab.emptyText}
        />
      </div>
    </div>
  );
}
