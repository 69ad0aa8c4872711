// A page load's first screen says when its main content (the counter's tiles, a list's first
// rows) is on screen, so work that can wait, such as fetching the other pages' code, does not
// compete with it for the machine.
let markShown;

export const firstScreen = new Promise((resolve) => {
  markShown = resolve;
});

// Called once the first rows or tiles are shown; later calls do nothing.
export function firstScreenShown() {
  markShown();
}
