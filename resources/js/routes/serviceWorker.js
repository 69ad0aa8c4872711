// Registers the shell's service worker once the page has loaded; without one the application
// simply runs without the offline shell cache.
export function registerServiceWorker(win = window) {
  if (!('serviceWorker' in win.navigator)) return;
  const register = () =>
    win.navigator.serviceWorker
      .register('/sw.js')
      .catch((error) => console.warn('SW registration skipped or failed:', error));
  if (win.document.readyState === 'complete') register();
  else win.addEventListener('load', register, { once: true });
}
