// Row selection of a console table. Ids from different sources are compared as text.

const idsOf = (rows) => rows.map((row) => row.id);
const has = (ids, id) => ids.some((selected) => String(selected) === String(id));

// The head box: 'all' when every row of the page is selected, 'some' when only part of them
// are, 'none' otherwise (and for an empty page).
export function headBoxState(rows, selectedIds) {
  const selectedOnPage = idsOf(rows).filter((id) => has(selectedIds, id)).length;
  if (selectedOnPage === 0) return 'none';
  return selectedOnPage === rows.length ? 'all' : 'some';
}

// A click on the head box: with every row of the page selected it clears the selection,
// otherwise it selects every row of the page.
export function afterHeadClick(rows, selectedIds) {
  return headBoxState(rows, selectedIds) === 'all' ? [] : idsOf(rows);
}

export function afterRowClick(selectedIds, id) {
  return has(selectedIds, id)
    ? selectedIds.filter((selected) => String(selected) !== String(id))
    : [...selectedIds, id];
}

export const isSelected = has;
