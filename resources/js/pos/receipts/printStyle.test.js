import { describe, expect, it } from 'vitest';
import { receiptPrintCss, thermalPageSize } from './printStyle.js';

describe('thermalPageSize', () => {
  it.each([
    [58, 0, '58mm auto'],
    [58, undefined, '58mm auto'],
    // 400 px = 105.83 mm, rounded up, plus a millimetre so rounding never spills a page.
    [58, 400, '58mm 107mm'],
    [80, 96, '80mm 27mm'],
    [120, 1, '120mm 2mm'],
  ])('paper %s mm with %s px of receipt -> %s', (paper, heightPx, size) => {
    expect(thermalPageSize(paper, heightPx)).toBe(size);
  });
});

describe('receiptPrintCss', () => {
  it.each([
    [true, 'size: 72mm 107mm !important', 'width: 64mm !important'],
    [false, 'size: auto !important', 'width: 100% !important'],
  ])('thermal %s', (thermal, size, width) => {
    const css = receiptPrintCss({
      thermal,
      paperWidth: 72,
      printableWidth: 64,
      contentHeightPx: 400,
    });
    expect(css.startsWith('@media print {')).toBe(true);
    expect(css).toContain(`@page { ${size}; margin: 0 !important; }`);
    expect(css.match(/#printable-invoice \{[^}]*\}/)[0]).toContain(width);
    expect(css).not.toContain('zoom');
  });

  it('scales the printed document for an engine that does not print at true size', () => {
    const css = receiptPrintCss({
      thermal: true,
      paperWidth: 80,
      printableWidth: 72,
      zoom: 0.9375,
    });
    expect(css.match(/#printable-invoice \{[^}]*\}/)[0]).toContain('zoom: 0.9375 !important');
  });
});
