// What the thermal calibration slip shows for a normalised calibration record: the sizes, the
// column ruler, the box style in millimetres and the caption texts.
import { thermalFontStack } from '../../pos/receipts/thermalSettings.js';

const round1 = (n) => Math.round(n * 10) / 10;
const RULER = '1234567890'.repeat(7);

export function calibrationSlip(n) {
  const small = Math.max(7, round1(n.font_size - 1));
  const bottom = round1(n.padding_y + 2 * n.feed_lines);
  return {
    small,
    footerSize: Math.max(7, round1(small - 1)),
    ruler: RULER.slice(0, n.chars_per_line),
    box: {
      width: `${n.printable_width}mm`,
      maxWidth: '100%',
      padding: `${n.padding_y}mm ${n.padding_right}mm ${bottom}mm ${n.padding_left}mm`,
      fontSize: `${n.font_size}px`,
      lineHeight: n.line_height,
      letterSpacing: `${n.letter_spacing}px`,
      fontFamily: thermalFontStack(n.font_family),
      fontWeight: n.font_weight,
    },
    rows: [
      [`Roll: ${n.paper_width}mm`, `Print: ${n.printable_width}mm`],
      [`L/R: ${n.padding_left}/${n.padding_right}mm`, `Font: ${n.font_size}px`],
      [`LH: ${n.line_height}`, `LS: ${n.letter_spacing}px`],
    ],
    caption: `Slip (${n.paper_width}mm / ${n.printable_width}mm print)`,
    typeCaption: `${n.font_size}px · LH ${n.line_height} · LS ${n.letter_spacing}px`,
  };
}
