// Printing the receipt dialog's document in the desktop window: the host prints the page on the
// receipt's own paper (the roll's width and the receipt's height, or half an A4 sheet), silently
// to the printer it remembers for the format. In a browser the browser's print dialog does it.
import { callBridge, hasBridgeMethod } from '../../core/layouts/desktopBridge.js';
import { thermalPageHeightMm } from './printStyle.js';
import { PRINT_FORMATS } from './receiptConfig.js';

// Half an A4 sheet is a sheet of its own, A4 cut across: 210 mm wide and 148.5 mm tall.
export const HALF_A4_MM = Object.freeze({ width: 210, height: 148.5 });

// The page heights the host accepts; a receipt not measured yet gets the shortest, and a longer
// one than the host takes goes out on several pages.
const MIN_PAGE_HEIGHT_MM = 20;
const MAX_PAGE_HEIGHT_MM = 5000;

// The desktop window's engine (WebKitGTK) lays a printed page out 1.25 times as wide as the
// paper is in points and scales it down to fit, so a CSS pixel prints as 0.8 pt instead of
// 0.75 pt and everything comes out 16/15 too large. Zooming the printed document by 15/16
// prints millimetres as millimetres; the desktop print test measures it.
export const DESKTOP_PRINT_ZOOM = 15 / 16;

const NO_MARGINS = Object.freeze({ top: 0, right: 0, bottom: 0, left: 0 });

export function canPrintThroughHost() {
  return hasBridgeMethod('print');
}

// The host's print request for the dialog's document. The receipt lays out its own margins, so
// the page has none.
export function hostPrintRequest({ format, paperWidth, contentHeightPx, dialog = false }) {
  if (format === PRINT_FORMATS.halfA4) {
    return {
      format,
      width_mm: HALF_A4_MM.width,
      height_mm: HALF_A4_MM.height,
      margins_mm: NO_MARGINS,
      dialog,
    };
  }
  const heightMm = thermalPageHeightMm(contentHeightPx) ?? MIN_PAGE_HEIGHT_MM;
  return {
    format: PRINT_FORMATS.thermal,
    width_mm: paperWidth,
    height_mm: Math.min(Math.max(heightMm, MIN_PAGE_HEIGHT_MM), MAX_PAGE_HEIGHT_MM),
    margins_mm: NO_MARGINS,
    dialog,
  };
}

// Prints through the host when it can, else through the browser's print dialog.
export function printReceiptDocument(request) {
  if (!callBridge('print', hostPrintRequest(request))) window.print();
}
