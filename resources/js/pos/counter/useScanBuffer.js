import { useEffect, useLayoutEffect, useRef } from 'react';
import { createScanBuffer } from './scanBuffer.js';

// Window-wide scanner listener (capture phase) for as long as the counter is shown.
// `current` = {blocked, onCode}, read at every key press.
export function useScanBuffer(current) {
  const latest = useRef(current);
  // Updated as part of the commit, so a key pressed right after a render already sees it.
  useLayoutEffect(() => {
    latest.current = current;
  });

  useEffect(() => {
    const onKeyDown = createScanBuffer({
      isBlocked: () => latest.current.blocked,
      onCode: (code) => latest.current.onCode(code),
    });
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
