// The page's address, behind two functions so the client's sign-out reload can be observed in
// tests (a jsdom page cannot navigate).
export function currentPath() {
  return window.location.pathname;
}

// A full page load, which restarts the application on the given path.
export function reloadAt(path) {
  window.location.href = path;
}
