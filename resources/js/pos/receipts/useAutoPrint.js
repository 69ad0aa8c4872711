// Auto-print on checkout: with the store's auto_print_receipt on, the receipt of a completed sale
// prints silently as soon as its dialog opens, once per invoice in this page (reopening the last
// receipt with F12 does not print it again).
import { useEffect, useEffectEvent } from 'react';

const printedInvoices = new Set();

export function useAutoPrint({ enabled, invoice, print }) {
  const printNow = useEffectEvent(() => print());

  useEffect(() => {
    if (!enabled || !invoice || printedInvoices.has(invoice)) return undefined;
    let cancelled = false;
    // The roll's page is as tall as the receipt, measured when printing: wait for its fonts.
    const fontsLoaded = document.fonts?.ready ?? Promise.resolve();
    fontsLoaded.then(() => {
      if (cancelled || printedInvoices.has(invoice)) return;
      printedInvoices.add(invoice);
      printNow();
    });
    return () => {
      cancelled = true;
    };
  }, [enabled, invoice]);
}
