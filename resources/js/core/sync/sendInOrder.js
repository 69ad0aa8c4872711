// Sends queued writes oldest first, up to `limit` at once, so that writes which must reach the
// cloud in the order they were made do, while the others go side by side.
//
// Each item claims keys (`claimsOf(item)` gives {writes, reads}, lists of keys): what it changes
// and what it only builds on (a record it names, or a total it adds to). An item waits while an
// earlier item with a conflicting claim is in flight or waits itself: two claims on one key
// conflict unless both are reads. Deposits into the cash drawer claim the drawer as a read, as
// additions give the same drawer in any order; a withdrawal (never taken below nothing) claims
// it as a write, so it sees exactly the deposits made before it.
//
// `ready(item)`, asked when the item's turn comes, says whether it may be sent in this run; one
// that may not stays queued, and later items that conflict with it stay queued with it, so the
// order in which one record's writes reach the cloud holds across runs too.
//
// `send(item)` resolves when the cloud answered; when it rejects no further item starts, the
// ones in flight finish, and the first rejection is thrown.

// Lets the page handle waiting keys and paints before the next call is prepared and sent, so a
// long queue never holds up typing at the counter.
function yieldToPage() {
  if (globalThis.scheduler?.yield) return globalThis.scheduler.yield();
  return new Promise((resolve) => setTimeout(resolve, 0));
}

class ClaimCounts {
  constructor() {
    this.writes = new Map();
    this.reads = new Map();
  }

  static change(map, keys, by) {
    for (const key of keys) {
      const count = (map.get(key) ?? 0) + by;
      if (count > 0) map.set(key, count);
      else map.delete(key);
    }
  }

  add({ writes, reads }, by = 1) {
    ClaimCounts.change(this.writes, writes, by);
    ClaimCounts.change(this.reads, reads, by);
  }

  conflictsWith({ writes, reads }) {
    return (
      writes.some((key) => this.writes.has(key) || this.reads.has(key)) ||
      reads.some((key) => this.writes.has(key))
    );
  }
}

export async function sendInOrder(items, { claimsOf, send, ready = () => true, limit }) {
  const claims = new Map(items.map((item) => [item, claimsOf(item)]));
  const inFlight = new ClaimCounts();
  // Claims of items left for a later run; they hold back every later conflicting item.
  const leftBehind = new ClaimCounts();
  const flights = new Set();
  let blocked = [];
  let next = 0;
  let stopped = null;

  const start = (item) => {
    inFlight.add(claims.get(item));
    const flight = send(item)
      .catch((error) => {
        stopped ??= error;
      })
      .finally(() => {
        inFlight.add(claims.get(item), -1);
        flights.delete(flight);
      });
    flights.add(flight);
  };

  // Starts what may go now, in queue order; the items that must wait keep their order.
  const startWhatMay = () => {
    const waiting = new ClaimCounts();
    const stillBlocked = [];
    const consider = (item) => {
      const claim = claims.get(item);
      if (
        flights.size >= limit ||
        inFlight.conflictsWith(claim) ||
        waiting.conflictsWith(claim) ||
        leftBehind.conflictsWith(claim)
      ) {
        stillBlocked.push(item);
        waiting.add(claim);
      } else if (!ready(item)) {
        leftBehind.add(claim);
      } else {
        start(item);
      }
    };
    blocked.forEach(consider);
    while (next < items.length && flights.size < limit) consider(items[next++]);
    blocked = stillBlocked;
  };

  while (!stopped) {
    startWhatMay();
    if (flights.size === 0) break;
    await Promise.race(flights);
    await yieldToPage();
  }
  await Promise.all(flights);
  if (stopped) throw stopped;
}
