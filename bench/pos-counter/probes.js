// Injected into the counter page before it loads: records when the counter becomes usable and
// how long each key press takes to reach the screen (the next frame after the handlers ran).
(() => {
  const probe = { usableAt: null, keySamples: [], scanSamples: [] };
  window.__posProbe = probe;

  const watchUsable = () => {
    const observer = new MutationObserver(() => {
      if (probe.usableAt === null && document.querySelector('[data-testid="product-tile"]')) {
        probe.usableAt = performance.now();
        observer.disconnect();
      }
    });
    observer.observe(document, { childList: true, subtree: true });
  };
  watchUsable();

  const afterPaint = (start, samples) =>
    requestAnimationFrame(() => setTimeout(() => samples.push(performance.now() - start), 0));

  // Registered before the page's own listeners, so `start` is taken before any work is done.
  window.addEventListener(
    'keydown',
    (event) => {
      const start = performance.now();
      if (probe.mode === 'keys') afterPaint(start, probe.keySamples);
      if (probe.mode === 'scan' && event.key === 'Enter') afterPaint(start, probe.scanSamples);
    },
    true,
  );
})();
