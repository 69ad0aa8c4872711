// Receipt dialog keys: Escape closes; Enter prints once the dialog has been open long enough that
// the Enter which completed the sale cannot also print it. onPrint gets the key event, so Shift
// can ask for the print dialog.
import { useEffect, useEffectEvent } from 'react';

export const ENTER_ARM_DELAY_MS = 250;

export function isEnterKey(event) {
  return (
    event.key === 'Enter' ||
    event.key === '\n' ||
    event.code === 'Enter' ||
    event.code === 'NumpadEnter'
  );
}

// A focused button other than the primary print button keeps its own Enter.
function focusKeepsEnter(printButton) {
  const focused = document.activeElement;
  return focused instanceof HTMLButtonElement && focused !== printButton;
}

export function useReceiptKeys({ onClose, onPrint, printButtonRef }) {
  const close = useEffectEvent(() => onClose?.());
  const print = useEffectEvent((event) => onPrint(event));

  useEffect(() => {
    let armed = false;
    const timer = setTimeout(() => {
      armed = true;
    }, ENTER_ARM_DELAY_MS);

    function onKeyDown(event) {
      if (event.key === 'Escape') {
        event.preventDefault();
        close();
        return;
      }
      // defaultPrevented: another window listener (the counter's Ctrl+Enter) already printed.
      if (!isEnterKey(event) || event.defaultPrevented) return;
      if (!armed || event.repeat || focusKeepsEnter(printButtonRef.current)) return;
      event.preventDefault();
      event.stopPropagation();
      print(event);
    }

    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [printButtonRef]);
}
