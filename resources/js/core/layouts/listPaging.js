// Figures of the list footer: page count and the range of rows shown.
export function pageFigures(page = 1, total = 0, perPage = 10) {
  const pages = Math.max(1, Math.ceil(total / perPage));
  const first = total === 0 ? 0 : (page - 1) * perPage + 1;
  const last = Math.min(page * perPage, total);
  return { pages, first, last };
}
