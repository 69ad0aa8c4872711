import { describe, expect, it } from 'vitest';
import { normalizeThermalSettings } from '../../pos/receipts/thermalSettings.js';
import { calibrationSlip } from './calibrationSlip.js';
import { slipPrintCss } from './slipPrintStyle.js';

const slipFor = (raw) => calibrationSlip(normalizeThermalSettings(raw));

describe('calibration slip', () => {
  it.each([
    // [font_size, small size, footer size]
    [11, 10, 9],
    [9.5, 8.5, 7.5],
    [8.5, 7.5, 7],
    [7.5, 7, 7],
    [7, 7, 7],
    [3, 7, 7], // normalised up to 7 first
    [10.26, 9.3, 8.3], // one decimal
  ])('body font %s px gives small texts of %s px and a footer of %s px', (font, small, footer) => {
    const slip = slipFor({ font_size: font });
    expect(slip.small).toBe(small);
    expect(slip.footerSize).toBe(footer);
  });

  it.each([
    [20, '12345678901234567890'],
    [32, '12345678901234567890123456789012'],
    [42, '123456789012345678901234567890123456789012'],
    [64, '1234567890'.repeat(6) + '1234'],
    [99, '1234567890'.repeat(6) + '1234'], // clamped to 64
  ])('cuts the ruler to %s columns', (columns, ruler) => {
    expect(slipFor({ chars_per_line: columns }).ruler).toBe(ruler);
  });

  it.each([
    [{ padding_y: 2, feed_lines: 3 }, '2mm 2mm 8mm 2mm'],
    [{ padding_y: 0, feed_lines: 0, padding_left: 1.5, padding_right: 0.5 }, '0mm 0.5mm 0mm 1.5mm'],
    [{ padding_y: 2.5, feed_lines: 8 }, '2.5mm 2mm 18.5mm 2mm'],
  ])('pads the slip bottom with 2 mm per feed line: %j', (raw, padding) => {
    expect(slipFor(raw).box.padding).toBe(padding);
  });

  it('describes the record in its rows and captions', () => {
    const slip = slipFor({ paper_width: 58, letter_spacing: -0.2, line_height: 1.25 });
    expect(slip.rows).toEqual([
      ['Roll: 58mm', 'Print: 48mm'],
      ['L/R: 2/2mm', 'Font: 11px'],
      ['LH: 1.25', 'LS: -0.2px'],
    ]);
    expect(slip.caption).toBe('Slip (58mm / 48mm print)');
    expect(slip.typeCaption).toBe('11px · LH 1.25 · LS -0.2px');
    expect(slip.box).toMatchObject({ width: '48mm', fontSize: '11px', fontWeight: '400' });
  });

  it('prints on a page of the roll width, the slip exactly the printable width', () => {
    const css = slipPrintCss({ paperWidth: 58, printableWidth: 48, contentHeightPx: 378 });
    expect(css).toContain('size: 58mm 102mm !important');
    expect(css).toMatch(/#thermal-calibration-slip \{[^}]*width: 48mm !important; max-width: none/);
    expect(css).toContain(':not(#thermal-calibration-slip)');
  });
});
