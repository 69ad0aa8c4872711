// Injected into the counter page before it loads: records when the counter becomes usable and,
// for each measured key press, how long it took to reach the screen.
//
// Key-to-paint comes from the browser's Event Timing entries: the time from the key event to the
// next frame presented after its handlers ran (in steps of 8 ms). A timer or message posted from
// requestAnimationFrame is no clock for this: while keys keep arriving, the renderer runs input
// before such tasks, and even a bare text field then shows 50 to 130 ms at the 95th percentile.
// The browser reports no entry for a key that painted within 16 ms; `finish` counts each of
// those as 16 ms, an upper bound.
(() => {
  const EVENT_TIMING_FLOOR_MS = 16;
  const probe = { usableAt: null, keySamples: [], scanSamples: [], mode: null };
  const waiting = []; // { timeStamp, samples } of measured keys without an entry yet
  window.__posProbe = probe;

  const observer = new MutationObserver(() => {
    if (probe.usableAt === null && document.querySelector('[data-testid="product-tile"]')) {
      probe.usableAt = performance.now();
      observer.disconnect();
    }
  });
  observer.observe(document, { childList: true, subtree: true });

  window.addEventListener(
    'keydown',
    (event) => {
      if (probe.mode === 'keys')
        waiting.push({ timeStamp: event.timeStamp, samples: probe.keySamples });
      if (probe.mode === 'scan' && event.key === 'Enter') {
        waiting.push({ timeStamp: event.timeStamp, samples: probe.scanSamples });
      }
    },
    true,
  );

  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== 'keydown') continue;
      const at = waiting.findIndex((key) => Math.abs(key.timeStamp - entry.startTime) < 1);
      if (at === -1) continue;
      waiting[at].samples.push(entry.duration);
      waiting.splice(at, 1);
    }
  }).observe({ type: 'event', durationThreshold: EVENT_TIMING_FLOOR_MS, buffered: true });

  // Called once the measured keys have been painted: the keys without an entry count as 16 ms.
  probe.finish = () => {
    for (const key of waiting.splice(0)) key.samples.push(EVENT_TIMING_FLOOR_MS);
  };
})();
