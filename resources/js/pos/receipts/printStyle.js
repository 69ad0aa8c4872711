// Print-only rules that leave nothing on paper but the #printable-invoice document.

const PX_TO_MM = 25.4 / 96;

// The receipt's height as the printed document lays it out: at its print zoom, which is not
// exactly the screen height times the zoom (fonts and borders are sized at the zoomed scale, and
// a bundled font at 15/16 of its size came out 5% taller). The engine that prints zoomed (WebKit)
// reports a zoomed element's height in the element's own unzoomed pixels, which is its printed size.
export function printedHeightPx(element, zoom = 1) {
  if (zoom === 1) return element.scrollHeight;
  const screenZoom = element.style.zoom;
  element.style.zoom = String(zoom);
  const height = element.scrollHeight;
  element.style.zoom = screenZoom;
  return height;
}

// Height of a thermal roll's page: as tall as the receipt, rounded up, with a millimetre to spare
// so rounding never spills a second page; null while the receipt has not been measured.
export function thermalPageHeightMm(contentHeightPx) {
  if (!(contentHeightPx > 0)) return null;
  return Math.ceil(contentHeightPx * PX_TO_MM) + 1;
}

// Page size of a thermal roll: the paper width, and the receipt's height. Chromium rejects the
// form "<width> auto", which would silently print on the printer's default sheet, so the
// measured height is used whenever it is known.
export function thermalPageSize(paperWidth, contentHeightPx) {
  const heightMm = thermalPageHeightMm(contentHeightPx);
  return heightMm === null ? `${paperWidth}mm auto` : `${paperWidth}mm ${heightMm}mm`;
}

// zoom: the printed document's scale, for an engine that does not print at true size.
// The printed document uses each font's plain glyphs (no tabular figures, ligatures or
// contextual forms): the desktop window's PDF and print output keeps no text for a glyph a font
// substitutes, so a saved invoice's amounts and numbers could not be searched or copied.
export function receiptPrintCss({
  thermal,
  paperWidth,
  printableWidth,
  contentHeightPx,
  zoom = 1,
}) {
  const pageSize = thermal ? thermalPageSize(paperWidth, contentHeightPx) : 'auto';
  const documentWidth = thermal ? `${printableWidth}mm` : '100%';
  const documentZoom = zoom === 1 ? '' : ` zoom: ${zoom} !important;`;
  return `@media print {
  @page { size: ${pageSize} !important; margin: 0 !important; }
  *, *::before, *::after { box-shadow: none !important; text-shadow: none !important; filter: none !important; backdrop-filter: none !important; }
  html, body { background: #fff !important; margin: 0 !important; padding: 0 !important; height: auto !important; min-height: 0 !important; overflow: visible !important; -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; }
  body *:not(#printable-invoice):not(#printable-invoice *):not(:has(#printable-invoice)) { display: none !important; }
  body *:has(#printable-invoice) { position: static !important; display: block !important; overflow: visible !important; transform: none !important; width: auto !important; height: auto !important; min-height: 0 !important; max-height: none !important; margin: 0 !important; padding: 0 !important; border: 0 !important; background: #fff !important; }
  #printable-invoice, #printable-invoice * { font-variant-numeric: normal !important; font-variant-ligatures: none !important; font-feature-settings: "calt" 0 !important; }
  #printable-invoice { position: absolute !important; left: 0 !important; top: 0 !important; width: ${documentWidth} !important; max-width: none !important; overflow: hidden !important; margin: 0 !important; padding: 0 !important; border: 0 !important; box-shadow: none !important; outline: none !important; background: #fff !important;${documentZoom} }
}`;
}
