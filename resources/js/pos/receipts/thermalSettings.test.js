import { describe, expect, it } from 'vitest';
import {
  THERMAL_DEFAULTS,
  THERMAL_PRESETS,
  applyThermalPreset,
  normalizeThermalSettings,
  thermalFontStack,
} from './thermalSettings.js';

const DEFAULTS = {
  paper_width: 80,
  printable_width: 72,
  font_size: 11,
  header_font_size: 15,
  line_height: 1.35,
  letter_spacing: 0,
  padding_x: 2,
  padding_left: 2,
  padding_right: 2,
  padding_y: 2,
  font_family: 'mono',
  font_weight: '400',
  chars_per_line: 42,
  feed_lines: 2,
};

describe('normalizeThermalSettings', () => {
  it.each([[undefined], [null], ['80mm'], [42], [[]], [{}]])(
    'gives the default record for %j',
    (value) => {
      expect(normalizeThermalSettings(value)).toEqual(DEFAULTS);
    },
  );

  it('keeps the fields in their documented order', () => {
    expect(Object.keys(THERMAL_DEFAULTS)).toEqual(Object.keys(DEFAULTS));
  });

  // [field, input, expected] with everything else left out.
  it.each([
    ['paper_width', 200, 120],
    ['paper_width', 10, 40],
    ['paper_width', '72', 72],
    ['paper_width', ' 58 ', 58],
    ['paper_width', '', 80],
    ['paper_width', 'wide', 80],
    ['paper_width', Infinity, 80],
    ['font_size', 3, 7],
    ['font_size', 30, 24],
    ['font_size', '9.5', 9.5],
    ['header_font_size', 5, 10],
    ['header_font_size', 40, 32],
    ['line_height', 0.5, 0.9],
    ['line_height', 3, 2.5],
    ['letter_spacing', -5, -2],
    ['letter_spacing', 9, 5],
    ['letter_spacing', '-0.2', -0.2],
    ['padding_y', -1, 0],
    ['padding_y', 20, 15],
    ['padding_x', 20, 15],
    ['font_family', 'sans', 'sans'],
    ['font_family', 'serif', 'serif'],
    ['font_family', 'comic', 'mono'],
    ['font_family', 'toString', 'mono'],
    ['font_weight', 700, '700'],
    ['font_weight', '600', '600'],
    ['font_weight', 650, '400'],
    ['font_weight', 'bold', '400'],
    ['chars_per_line', 10, 20],
    ['chars_per_line', 100, 64],
    ['chars_per_line', 41.6, 42],
    ['chars_per_line', '33.2', 33],
    ['feed_lines', 2.5, 3],
    ['feed_lines', -3, 0],
    ['feed_lines', 12, 8],
    ['feed_lines', null, 2],
  ])('%s %j becomes %j', (field, input, expected) => {
    expect(normalizeThermalSettings({ [field]: input })[field]).toBe(expected);
  });

  // The printable block depends on the paper: [input, paper_width, printable_width].
  it.each([
    [{ paper_width: 58 }, 58, 48],
    [{ paper_width: 60 }, 60, 48],
    [{ paper_width: 72 }, 72, 64],
    [{ paper_width: 40 }, 40, 40],
    [{ paper_width: 42 }, 42, 42],
    [{ paper_width: 200 }, 120, 112],
    [{ paper_width: 80, printable_width: 100 }, 80, 80],
    [{ paper_width: 80, printable_width: 10 }, 80, 32],
    [{ paper_width: 58, printable_width: 'x' }, 58, 48],
  ])('%j prints %s mm paper with a %s mm block', (input, paper, printable) => {
    const s = normalizeThermalSettings(input);
    expect([s.paper_width, s.printable_width]).toEqual([paper, printable]);
  });

  it('takes padding_x as the default for each side and clamps every side', () => {
    expect(normalizeThermalSettings({ padding_x: 4, padding_left: 1 })).toMatchObject({
      padding_x: 4,
      padding_left: 1,
      padding_right: 4,
    });
    expect(normalizeThermalSettings({ padding_x: 'x', padding_right: 99 })).toMatchObject({
      padding_left: 2,
      padding_right: 15,
    });
  });

  it('is stable: normalising a normalised record changes nothing', () => {
    const once = normalizeThermalSettings({ paper_width: 58, font_size: 30, feed_lines: 7.7 });
    expect(normalizeThermalSettings(once)).toEqual(once);
  });
});

describe('applyThermalPreset', () => {
  it.each(THERMAL_PRESETS.map((p) => [p.id, p]))(
    'preset %s sets the paper fields and keeps family, weight and feed',
    (id, preset) => {
      const custom = { ...DEFAULTS, font_family: 'serif', font_weight: '700', feed_lines: 5 };
      const result = applyThermalPreset(custom, id);
      expect(result).toMatchObject(preset.values);
      expect(result).toMatchObject({ font_family: 'serif', font_weight: '700', feed_lines: 5 });
    },
  );

  it('has the three rolls with their labels', () => {
    expect(THERMAL_PRESETS.map((p) => [p.id, p.label])).toEqual([
      ['58', '58mm Narrow Roll'],
      ['72', '72mm Medium Roll'],
      ['80', '80mm Standard Roll'],
    ]);
    expect(applyThermalPreset({}, '58')).toMatchObject({
      printable_width: 48,
      font_size: 9.5,
      letter_spacing: -0.2,
      chars_per_line: 32,
    });
  });

  it('normalises the merged record and ignores an unknown preset', () => {
    expect(applyThermalPreset({ font_size: 99 }, '72').font_size).toBe(10.5);
    expect(applyThermalPreset({ feed_lines: 99 }, '72').feed_lines).toBe(8);
    expect(applyThermalPreset({ paper_width: 58 }, '99')).toEqual(
      normalizeThermalSettings({ paper_width: 58 }),
    );
  });
});

describe('thermalFontStack', () => {
  it.each([
    ['mono', /^"Source Code Pro Variable", .*, ui-monospace, .*"Courier New", monospace$/],
    ['sans', /^"Inter Variable", .*, ui-sans-serif, .*"Segoe UI", Roboto, sans-serif$/],
    ['serif', /^"Source Serif 4 Variable", .*, ui-serif, Georgia, .*Times, serif$/],
    ['fantasy', /^"Source Code Pro Variable"/],
    [undefined, /^"Source Code Pro Variable"/],
  ])('%s', (family, stack) => {
    expect(thermalFontStack(family)).toMatch(stack);
  });
});
