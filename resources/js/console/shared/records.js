// Small readings of cloud records shared by the console pages.

// The first 8 characters of an id, as lists show it.
export const shortId = (id) => String(id ?? '').slice(0, 8);

// The name of a related record (`row.store.name`, `row.user.name`), else the fallback.
export const nameOf = (related, fallback) =>
  (related && typeof related === 'object' && related.name) || fallback;

// A list row sent back whole with a new status, without any PIN or password field, so the
// stored secrets stay as they are.
export function rowWithStatus(row, status) {
  const { pin: _pin, password: _password, ...rest } = row;
  return { ...rest, status };
}

// Filter options whose label is their value.
export const asOptions = (values) => values.map((value) => ({ label: value, value }));
