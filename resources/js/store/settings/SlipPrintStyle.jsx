// The print-only style element of the settings page, present while the page is shown. The page
// height follows the slip's measured height: Chromium refuses "<width>mm auto" as a page size.
import { useLayoutEffect, useState } from 'react';
import { slipPrintCss } from './slipPrintStyle.js';

function useHeight(ref) {
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return undefined;
    const measure = () => setHeight(element.scrollHeight);
    measure();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}

export default function SlipPrintStyle({ n, slipRef }) {
  const contentHeightPx = useHeight(slipRef);
  const css = slipPrintCss({
    paperWidth: n.paper_width,
    printableWidth: n.printable_width,
    contentHeightPx,
  });
  return <style data-testid="slip-print-style">{css}</style>;
}
