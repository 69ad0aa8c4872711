// The print action of the receipt dialog that is open, for a page-wide shortcut (the counter's
// Ctrl+Enter) that must print exactly as the dialog's own print button does.
import { useEffect, useEffectEvent } from 'react';

let openReceiptPrint = null;

// Offers `print` as the open receipt's print action for as long as the calling dialog is open.
export function useOpenReceiptPrint(print) {
  const printNow = useEffectEvent(() => print());
  useEffect(() => {
    const offered = () => printNow();
    openReceiptPrint = offered;
    return () => {
      if (openReceiptPrint === offered) openReceiptPrint = null;
    };
  }, []);
}

// Prints the open receipt as its print button does; without one, the browser's print dialog.
export function printOpenReceipt() {
  if (openReceiptPrint) openReceiptPrint();
  else window.print();
}
