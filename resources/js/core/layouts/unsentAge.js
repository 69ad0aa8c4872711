// How old the oldest unsent sale is, as the status bar and the sync control show it: amber
// after 12 hours, red after 24.

const HOUR_MS = 3600000;
const AMBER_AFTER_HOURS = 12;
const RED_AFTER_HOURS = 24;

// {text, level} for a sale made at `oldestAt` (ms), or null when nothing is unsent. `level` is
// 'normal', 'amber' or 'red'.
export function unsentAge(oldestAt, nowMs) {
  if (oldestAt === null || oldestAt === undefined) return null;
  const hours = Math.max(0, nowMs - oldestAt) / HOUR_MS;
  let amount;
  if (hours < 1) amount = `${Math.floor(hours * 60)} min`;
  else if (hours < 48) amount = `${Math.floor(hours)} h`;
  else amount = `${Math.floor(hours / 24)} d`;
  let level = 'normal';
  if (hours >= RED_AFTER_HOURS) level = 'red';
  else if (hours >= AMBER_AFTER_HOURS) level = 'amber';
  return { text: `oldest unsent: ${amount}`, level };
}
