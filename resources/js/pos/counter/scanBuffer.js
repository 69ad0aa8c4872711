// Keyboard-wedge scanner detection outside the search bar. A scanner types a code much faster
// than a person and closes it with Enter or Tab; ordinary typing restarts the buffer after
// every pause, so it never reaches the lookup.

export const SCAN_CHAR_GAP_MS = 120;
export const SCAN_CLOSE_GAP_MS = 150;
export const SCAN_MIN_LENGTH = 2;

function isTypingTarget(element) {
  if (!element || !element.tagName) return false;
  const tag = element.tagName.toUpperCase();
  return (
    tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || element.isContentEditable === true
  );
}

// isBlocked(): true while a counter dialog is open. onCode(code): returns true when the code
// matched a product (and was added), so the closing key is swallowed. timeOf(event): when the
// key was pressed; by default the event's own time stamp, taken when the browser received the
// key, so a page busy for a moment (its handlers running late) does not stretch a scan's gaps.
export function createScanBuffer({ isBlocked, onCode, timeOf = (event) => event.timeStamp }) {
  let code = '';
  let lastTime = 0;

  return function handleKeyDown(event) {
    if (isBlocked()) return;
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (isTypingTarget(event.target) || isTypingTarget(document.activeElement)) return;

    const time = timeOf(event);
    if (event.key === 'Enter' || event.key === 'Tab') {
      const closesScan =
        code.length >= SCAN_MIN_LENGTH && lastTime > 0 && time - lastTime <= SCAN_CLOSE_GAP_MS;
      if (closesScan && onCode(code.trim())) {
        event.preventDefault();
        event.stopPropagation();
      }
      code = '';
      lastTime = 0;
      return;
    }
    if (event.key.length === 1) {
      code = time - lastTime > SCAN_CHAR_GAP_MS ? event.key : code + event.key;
      lastTime = time;
    }
  };
}
