// Injected into the catalogue page before it loads: records when the first product row is on
// screen and, for each measured key press, how long it took to reach the screen.
//
// Key-to-paint comes from the browser's Event Timing entries: the time from the key event to the
// next frame presented after its handlers ran (in steps of 8 ms). The browser reports no entry
// for a key that painted within 16 ms; `finish` counts each of those as 16 ms, an upper bound.
(() => {
  const EVENT_TIMING_FLOOR_MS = 16;
  const probe = { firstRowsAt: null, keySamples: [], measuring: false };
  const waiting = []; // timeStamps of measured keys without an entry yet
  window.__catalogueProbe = probe;

  const observer = new MutationObserver(() => {
    if (probe.firstRowsAt === null && document.querySelector('td button[title="Edit"]')) {
      probe.firstRowsAt = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true });

  window.addEventListener(
    'keydown',
    (event) => {
      if (probe.measuring) waiting.push(event.timeStamp);
    },
    true,
  );

  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== 'keydown') continue;
      const at = waiting.findIndex((timeStamp) => Math.abs(timeStamp - entry.startTime) < 1);
      if (at === -1) continue;
      probe.keySamples.push(entry.duration);
      waiting.splice(at, 1);
    }
  }).observe({ type: 'event', durationThreshold: EVENT_TIMING_FLOOR_MS, buffered: true });

  probe.finish = () => {
    for (const _ of waiting.splice(0)) probe.keySamples.push(EVENT_TIMING_FLOOR_MS);
    probe.measuring = false;
    return probe.keySamples;
  };
})();
