import { useCallback, useRef, useState } from 'react';
import { FIRST_MANUAL, loadManual } from './manuals.js';

// The manual on screen and the operation that switches its language. The switch happens once the
// chosen manual has loaded; when buttons are pressed in quick succession the last one wins.
export function useManualLanguage() {
  const [manual, setManual] = useState(FIRST_MANUAL);
  const latestChoice = useRef(FIRST_MANUAL.code);

  const chooseLanguage = useCallback((code) => {
    latestChoice.current = code;
    loadManual(code).then(
      (loaded) => {
        if (latestChoice.current === code) setManual(loaded);
      },
      (error) => console.warn('Help manual could not load:', error),
    );
  }, []);

  return [manual, chooseLanguage];
}
