// One synchronisation run at a time across every window of this browser: a Web Lock where the
// browser has Web Locks, else a lease kept in localStorage that the holder renews while it runs
// (a window that dies holding it loses it when the lease runs out). A window whose run is
// asked for while another holds the lock waits for it, then runs.

const LEASE_KEY = 'vesk_sync_lock';

function pause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function leaseLock({ storage, leaseMs, pollMs }) {
  const owner = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
  const read = () => {
    try {
      return JSON.parse(storage.getItem(LEASE_KEY) ?? 'null');
    } catch {
      return null;
    }
  };
  const write = () =>
    storage.setItem(LEASE_KEY, JSON.stringify({ owner, until: Date.now() + leaseMs }));

  async function acquire() {
    for (;;) {
      const held = read();
      if (!held || held.owner === owner || !(held.until > Date.now())) {
        write();
        // Another window may have taken it in the same moment; the last write wins.
        await pause(Math.min(20, pollMs));
        if (read()?.owner === owner) return;
      }
      await pause(pollMs);
    }
  }

  return async (task) => {
    await acquire();
    const renew = setInterval(write, leaseMs / 3);
    try {
      return await task();
    } finally {
      clearInterval(renew);
      if (read()?.owner === owner) storage.removeItem(LEASE_KEY);
    }
  };
}

// `exclusive(task)` runs `task` while holding the lock named `name` and resolves with its result.
export function createExclusive(
  name,
  {
    locks = globalThis.navigator?.locks,
    storage = globalThis.localStorage,
    leaseMs = 60000,
    pollMs = 500,
  } = {},
) {
  if (locks?.request) return (task) => locks.request(name, () => task());
  if (!storage) return (task) => task();
  return leaseLock({ storage, leaseMs, pollMs });
}

// `trigger()` starts a run unless one runs in this window; a trigger during a run starts one
// more run after it (however many triggers came), never one beside it. Each trigger resolves
// with the result of the last run it waited for.
export function createRunLoop(run, exclusive) {
  let running = null;
  let again = false;
  return function trigger() {
    if (running) {
      again = true;
      return running;
    }
    running = (async () => {
      let result;
      try {
        do {
          again = false;
          result = await exclusive(run);
        } while (again);
        return result;
      } finally {
        running = null;
      }
    })();
    return running;
  };
}
