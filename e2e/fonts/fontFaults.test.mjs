// The font rule on the fonts Chromium reports for one element's text, case by case: the faults it
// must find (the spaces of a heading drawn with the colour emoji font, as a fresh machine did
// before the program shipped its fonts) and the mixed texts it must accept.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { fontFaults, unusualCharacters } from './platformFonts.mjs';

const bundled = (glyphCount) => ({ familyName: 'Inter', isCustomFont: true, glyphCount });
const emoji = (glyphCount) => ({ familyName: 'Noto Color Emoji', isCustomFont: false, glyphCount });
const system = (glyphCount) => ({ familyName: 'DejaVu Sans', isCustomFont: false, glyphCount });

describe('font rule', () => {
  const cases = [
    // [text, fonts, fault expected]
    ['Vesk Retail Terminal', [bundled(20)], null],
    ['Vesk Retail Terminal', [emoji(2), bundled(18)], /Noto Color Emoji \(2\) draws more/],
    ['Password', [system(8)], /ordinary characters drawn with DejaVu Sans \(8\)/],
    ['Total: ₹ 1,250.00', [bundled(16), system(1)], /ordinary characters drawn/],
    ['💵 Cash [1]', [emoji(1), bundled(9)], null],
    ['💵 Cash [1]', [emoji(2), bundled(8)], /draws more than its 1 emoji/],
    ['🛡️ TOTAL OFFLINE (Local Engine Active)', [emoji(1), bundled(37)], null],
    ['✓ Desktop Software (Active)', [system(1), bundled(26)], null],
    ['✓ Desktop Software (Active)', [system(2), bundled(25)], /ordinary characters drawn/],
    ['প্রিন্টার ও ইনভয়েস', [{ ...bundled(14), familyName: 'Noto Sans Bengali' }], null],
    ['प्रिंटर', [{ ...system(5), familyName: 'Lohit Devanagari' }], /Lohit Devanagari/],
  ];
  for (const [text, fonts, fault] of cases) {
    it(`${fault ? 'refuses' : 'accepts'} "${text}" drawn with ${fonts.map((f) => f.familyName)}`, () => {
      const faults = fontFaults([{ where: 'h1', text, fonts }]);
      if (fault) {
        assert.equal(faults.length, 1);
        assert.match(faults[0], fault);
      } else {
        assert.deepEqual(faults, []);
      }
    });
  }

  it('counts emoji with a variation selector or a keycap as one character each', () => {
    assert.deepEqual(unusualCharacters('🛡️ 1️⃣ ✓ → ₹ ৳ Rs.'), { emoji: 2, symbols: 2 });
  });
});
