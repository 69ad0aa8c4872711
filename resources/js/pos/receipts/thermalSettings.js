// The store's thermal roll calibration (`thermal_settings`): ranges, defaults, presets and font
// stacks. Every reader goes through normalizeThermalSettings, so whatever the cloud or a half-typed
// settings form holds, the receipt always prints with a complete, in-range record.

// Each stack starts with the font the program ships for it (and its Bengali and Devanagari
// companions), so a receipt prints the same columns on every PC; the families after them are only
// reached for characters the bundled fonts lack.
const BUNDLED_SCRIPT_FONTS = '"Noto Sans Bengali Variable", "Noto Sans Devanagari Variable"';

export const THERMAL_FONT_STACKS = {
  mono: `"Source Code Pro Variable", ${BUNDLED_SCRIPT_FONTS}, ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, "Courier New", monospace`,
  sans: `"Inter Variable", ${BUNDLED_SCRIPT_FONTS}, ui-sans-serif, system-ui, -apple-system, BlinkMacSystemFont, "Segoe UI", Roboto, sans-serif`,
  serif: `"Source Serif 4 Variable", ${BUNDLED_SCRIPT_FONTS}, ui-serif, Georgia, Cambria, "Times New Roman", Times, serif`,
};

export const THERMAL_FONT_WEIGHTS = ['400', '500', '600', '700'];

export function thermalFontStack(family) {
  return Object.hasOwn(THERMAL_FONT_STACKS, family)
    ? THERMAL_FONT_STACKS[family]
    : THERMAL_FONT_STACKS.mono;
}

// A number from a number or a non-blank numeric text; NaN for anything else.
function toNumber(value) {
  if (typeof value === 'number') return Number.isFinite(value) ? value : NaN;
  if (typeof value === 'string' && value.trim() !== '') return Number(value.trim());
  return NaN;
}

function inRange(value, min, max, fallback) {
  const n = toNumber(value);
  if (Number.isNaN(n) || !Number.isFinite(n)) return fallback;
  return Math.min(max, Math.max(min, n));
}

function defaultPrintableWidth(paperWidth) {
  return paperWidth <= 60 ? 48 : Math.max(36, paperWidth - 8);
}

export function normalizeThermalSettings(value) {
  const raw = value !== null && typeof value === 'object' && !Array.isArray(value) ? value : {};
  const paperWidth = inRange(raw.paper_width, 40, 120, 80);
  const paddingX = inRange(raw.padding_x, 0, 15, 2);
  const fontWeight = String(raw.font_weight ?? '').trim();
  return {
    paper_width: paperWidth,
    printable_width: inRange(
      raw.printable_width,
      32,
      paperWidth,
      Math.min(paperWidth, defaultPrintableWidth(paperWidth)),
    ),
    font_size: inRange(raw.font_size, 7, 24, 11),
    header_font_size: inRange(raw.header_font_size, 10, 32, 15),
    line_height: inRange(raw.line_height, 0.9, 2.5, 1.35),
    letter_spacing: inRange(raw.letter_spacing, -2, 5, 0),
    padding_x: paddingX,
    padding_left: inRange(raw.padding_left, 0, 15, paddingX),
    padding_right: inRange(raw.padding_right, 0, 15, paddingX),
    padding_y: inRange(raw.padding_y, 0, 15, 2),
    font_family: Object.hasOwn(THERMAL_FONT_STACKS, raw.font_family) ? raw.font_family : 'mono',
    font_weight: THERMAL_FONT_WEIGHTS.includes(fontWeight) ? fontWeight : '400',
    chars_per_line: Math.round(inRange(raw.chars_per_line, 20, 64, 42)),
    feed_lines: Math.round(inRange(raw.feed_lines, 0, 8, 2)),
  };
}

export const THERMAL_DEFAULTS = Object.freeze(normalizeThermalSettings({}));

function presetValues(paper, printable, font, header, lineHeight, spacing, paddingX, chars) {
  return {
    paper_width: paper,
    printable_width: printable,
    font_size: font,
    header_font_size: header,
    line_height: lineHeight,
    letter_spacing: spacing,
    padding_x: paddingX,
    padding_left: paddingX,
    padding_right: paddingX,
    padding_y: 2,
    chars_per_line: chars,
  };
}

// Paper-dependent fields only: the font family, weight and feed lines stay as the store set them.
export const THERMAL_PRESETS = [
  { id: '58', label: '58mm Narrow Roll', values: presetValues(58, 48, 9.5, 13, 1.25, -0.2, 1, 32) },
  { id: '72', label: '72mm Medium Roll', values: presetValues(72, 64, 10.5, 14, 1.3, 0, 1.5, 40) },
  { id: '80', label: '80mm Standard Roll', values: presetValues(80, 72, 11, 15, 1.35, 0, 2, 42) },
];

export function applyThermalPreset(settings, presetId) {
  const preset = THERMAL_PRESETS.find((p) => p.id === String(presetId));
  const current = settings !== null && typeof settings === 'object' ? settings : {};
  return normalizeThermalSettings(preset ? { ...current, ...preset.values } : current);
}
