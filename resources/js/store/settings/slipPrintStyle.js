// Print-only rules of the settings page: nothing on paper but the calibration slip, at the top
// left corner of a page as wide as the roll, the slip exactly the printable width.
import { thermalPageSize } from '../../pos/receipts/printStyle.js';

export const SLIP_ID = 'thermal-calibration-slip';

export function slipPrintCss({ paperWidth, printableWidth, contentHeightPx }) {
  const slip = `#${SLIP_ID}`;
  return `@media print {
  @page { size: ${thermalPageSize(paperWidth, contentHeightPx)} !important; margin: 0 !important; }
  html, body { background: #fff !important; margin: 0 !important; padding: 0 !important; height: auto !important; min-height: 0 !important; overflow: visible !important; -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; }
  body *:not(${slip}):not(${slip} *):not(:has(${slip})) { display: none !important; }
  body *:has(${slip}) { position: static !important; display: block !important; overflow: visible !important; transform: none !important; width: auto !important; height: auto !important; min-height: 0 !important; max-height: none !important; margin: 0 !important; padding: 0 !important; border: 0 !important; box-shadow: none !important; background: #fff !important; }
  ${slip} { position: absolute !important; left: 0 !important; top: 0 !important; width: ${printableWidth}mm !important; max-width: none !important; margin: 0 !important; border: 0 !important; box-shadow: none !important; outline: none !important; }
}`;
}
