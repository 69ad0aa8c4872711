import { useEffect, useLayoutEffect, useRef } from 'react';
import { shortcutAction } from './keyMap.js';

// Registers the key map on the window, in the capture phase, for as long as the counter is
// shown. `current` is read at every key press, so the listener never works on stale state.
export function useCounterKeys(current) {
  const latest = useRef(current);
  // Updated as part of the commit, so a key pressed right after a render already sees it.
  useLayoutEffect(() => {
    latest.current = current;
  });

  useEffect(() => {
    const onKeyDown = (event) => {
      const { state, actions } = latest.current;
      const action = shortcutAction(event, state);
      if (action === null) return;
      event.preventDefault();
      event.stopPropagation();
      if (action !== 'noop') actions[action]();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);
}
