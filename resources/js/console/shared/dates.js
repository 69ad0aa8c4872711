// Dates of cloud records in the browser's local time. A missing or unreadable date gives the
// caller's fallback text.

function parse(value) {
  if (value === null || value === undefined || value === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

export function localDateTime(value, fallback = '-') {
  return parse(value)?.toLocaleString() ?? fallback;
}

export function localDateOnly(value, fallback = '-') {
  return parse(value)?.toLocaleDateString() ?? fallback;
}
