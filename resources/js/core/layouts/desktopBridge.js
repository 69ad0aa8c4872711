// Access to the desktop host's bridge globals. In an ordinary browser none of them exist, so
// every call is guarded and quietly does nothing.

export function isDesktop() {
  return typeof window !== 'undefined' && Boolean(window.isVeskDesktop || window.veskDesktop);
}

export function hasNativeTitlebar() {
  return typeof window !== 'undefined' && Boolean(window.veskNativeTitlebar);
}

export function hasBridge() {
  return typeof window !== 'undefined' && Boolean(window.veskDesktop);
}

// Whether the host offers this method (a host older than the page may lack one).
export function hasBridgeMethod(method) {
  return hasBridge() && typeof window.veskDesktop[method] === 'function';
}

// Calls one method of window.veskDesktop when it is there; returns whether it was called.
export function callBridge(method, ...args) {
  const bridge = typeof window !== 'undefined' ? window.veskDesktop : undefined;
  if (!bridge || typeof bridge[method] !== 'function') return false;
  try {
    bridge[method](...args);
  } catch {
    // The host never answers; a failing post changes nothing for the page.
  }
  return true;
}

// Calls a method of window.veskDesktop that the host answers; the promise settles with the
// host's answer, and rejects where there is no such method or no host.
export function askBridge(method, ...args) {
  if (!hasBridgeMethod(method))
    return Promise.reject(new Error(`The desktop host offers no ${method}.`));
  try {
    return Promise.resolve(window.veskDesktop[method](...args));
  } catch (error) {
    return Promise.reject(error);
  }
}

// A press on a title strip starts a window move unless it lands on one of its controls.
export function startDragUnlessOn(event, controlSelector) {
  if (event.button !== undefined && event.button !== 0) return;
  const target = event.target;
  if (target && typeof target.closest === 'function' && target.closest(controlSelector)) return;
  callBridge('drag');
}
