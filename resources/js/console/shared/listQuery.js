// The query of a server-paged console list and how each control changes it. Every change that
// alters which rows are asked for clears the selection, so a bulk action only ever applies to
// rows the operator can see.

export function initialQuery({ sortBy = 'created_at', sortDir = 'desc', perPage = 10 } = {}) {
  return { page: 1, perPage, search: '', sortBy, sortDir, filters: {} };
}

// The request parameters: empty filters are left out.
export function queryParams(query) {
  const params = {
    page: query.page,
    per_page: query.perPage,
    search: query.search,
    sort_by: query.sortBy,
    sort_dir: query.sortDir,
  };
  for (const [key, value] of Object.entries(query.filters)) {
    if (value !== '' && value !== undefined && value !== null) params[key] = value;
  }
  return params;
}

const flip = (direction) => (direction === 'asc' ? 'desc' : 'asc');

// A click on a sortable header. By default the same column flips its direction and another
// column starts ascending; with `flipAlways` any column becomes the sort column and the current
// direction flips.
export function sortedBy(query, key, { flipAlways = false } = {}) {
  if (flipAlways || key === query.sortBy)
    return { ...query, sortBy: key, sortDir: flip(query.sortDir) };
  return { ...query, sortBy: key, sortDir: 'asc' };
}

// A new search, filter or page size shows its first page; a page change keeps the rest.
export const withPage = (query, page) => ({ ...query, page });
export const withSearch = (query, search) => ({ ...query, search, page: 1 });
export const withPerPage = (query, perPage) => ({ ...query, perPage, page: 1 });
export const withFilter = (query, key, value) => ({
  ...query,
  filters: { ...query.filters, [key]: value },
  page: 1,
});
