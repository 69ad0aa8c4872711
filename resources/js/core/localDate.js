// Dates and times of records made on this terminal, in the terminal's own time zone: a sale at
// 02:10 in India belongs to that day there, not to the previous UTC day, and the receipt, the
// sales register and the dashboard's "today" agree east and west of UTC.

const pad2 = (n) => String(n).padStart(2, '0');

// YYYY-MM-DD of the local calendar date.
export function localDate(now = new Date()) {
  return `${now.getFullYear()}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

// Two-digit hours and minutes in the browser's default time format.
export function localTimeHm(now = new Date()) {
  return now.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}
