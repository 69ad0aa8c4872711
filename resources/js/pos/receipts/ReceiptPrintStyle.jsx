// The print-only style element, present while the receipt dialog is open. For a thermal roll it
// follows the printed document's height so the page is exactly as long as the receipt.
import { useLayoutEffect, useState } from 'react';
import { receiptPrintCss } from './printStyle.js';

function useElementHeight(ref, active) {
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!active || !element) return undefined;
    const measure = () => setHeight(element.scrollHeight);
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, active]);
  return height;
}

export default function ReceiptPrintStyle({ thermal, settings, documentRef, zoom = 1 }) {
  const contentHeightPx = useElementHeight(documentRef, thermal);
  const css = receiptPrintCss({
    thermal,
    paperWidth: settings.paper_width,
    printableWidth: settings.printable_width,
    contentHeightPx,
    zoom,
  });
  return <style data-testid="receipt-print-style">{css}</style>;
}
