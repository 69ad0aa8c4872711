// The table of a store book page with its ListPager footer. Only the rows given are drawn (the
// current page's); the loading text shows only while there are none yet.
import ListPager from '../../core/layouts/ListPager.jsx';

export default function BookTable({
  label,
  headings,
  rows,
  renderRow,
  loading,
  loadingText,
  emptyText,
  pager,
}) {
  const placeholder = rows.length === 0 ? (loading ? loadingText : emptyText) : null;
  return (
    <section className="overflow-hidden rounded-xl border border-slate-200 bg-white shadow-sm">
      <div className="overflow-x-auto">
        <table aria-label={label} className="w-full text-left text-sm">
          <thead className="bg-slate-50 text-xs font-semibold tracking-wide text-slate-500 uppercase">
            <tr>
              {headings.map((heading) => (
                <th key={heading} scope="col" className="px-4 py-3 whitespace-nowrap">
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="divide-y divide-slate-100">
            {placeholder ? (
              <tr>
                <td colSpan={headings.length} className="px-4 py-10 text-center text-slate-500">
                  {placeholder}
                </td>
              </tr>
            ) : (
              rows.map(renderRow)
            )}
          </tbody>
        </table>
      </div>
      <ListPager {...pager} />
    </section>
  );
}
