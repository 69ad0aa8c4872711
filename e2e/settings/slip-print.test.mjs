// Prints the thermal calibration slip of each roll preset to PDF in Chromium, as "Print
// Calibration Slip" does, and checks the paper: one page of the roll width, the slip exactly the
// printable width, and the column ruler cut to the preset's column count.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pdfPages, pdfText, pdfWords } from '../receipts/pdfTools.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { printSlipToPdf, registerStore, signIn, StoreSettingsScreen } from './screens.mjs';

// [paper mm, printable mm, left and right margin mm, columns]
const PRESETS = [
  [58, 48, 1, 32],
  [72, 64, 1.5, 40],
  [80, 72, 2, 42],
];

const MM_PER_PX = 25.4 / 96;
const near = (a, b, tolerance) => Math.abs(a - b) <= tolerance;

// The slip's printed width, measured in the page laid out for print.
async function printedSlipWidthMm(page) {
  await page.emulateMedia({ media: 'print' });
  const px = await page.locator('#thermal-calibration-slip').evaluate((slip) => {
    return slip.getBoundingClientRect().width;
  });
  await page.emulateMedia({ media: null });
  return px * MM_PER_PX;
}

// The ruler as printed: the digit lines between its heading and the alignment line.
function printedRuler(text) {
  const after = text.split(/Column Boundary Check \(\d+ cols\):/)[1] ?? '';
  return after
    .split('Alignment Check')[0]
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => /^\d+$/.test(line))
    .join('');
}

describe('printed calibration slip', () => {
  let stack;
  let browser;
  let page;
  let settings;
  let tmp;

  before(async () => {
    tmp = mkdtempSync(path.join(os.tmpdir(), 'vesk-slip-print-'));
    stack = await startStack({ seedDemo: 0 });
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
    await signIn(page, stack, await registerStore(stack));
    settings = new StoreSettingsScreen(page);
    await settings.open();
    await settings.field('Receipt Footer Text').fill('Thank you, visit again!');
  });

  after(async () => {
    await browser?.close();
    await stack?.close();
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  for (const [paperMm, printableMm, marginMm, columns] of PRESETS) {
    it(`prints the ${paperMm} mm slip on one ${paperMm} mm page, ${printableMm} mm wide`, async () => {
      await settings.rollPreset(paperMm).click();
      await page
        .getByText(`Slip (${paperMm}mm / ${printableMm}mm print)`, { exact: true })
        .waitFor();
      const pdf = path.join(tmp, `slip-${paperMm}.pdf`);
      await printSlipToPdf(page, pdf);

      const pages = pdfPages(pdf);
      assert.equal(pages.length, 1, 'the slip fits one page');
      assert.ok(near(pages[0].widthMm, paperMm, 0.5), `page width ${pages[0].widthMm} mm`);
      assert.ok(near(await printedSlipWidthMm(page), printableMm, 0.5), 'slip width');

      const text = pdfText(pdf);
      assert.ok(!text.includes('Store Profile & Currency Settings'), 'only the slip is printed');
      assert.match(text, /SHARMA KIRANA STORE/);
      assert.match(text, new RegExp(`Roll: ${paperMm}mm\\s+Print: ${printableMm}mm`));
      assert.equal(printedRuler(text), '1234567890'.repeat(7).slice(0, columns));

      // The text block starts at the left margin and ends at the printable width less the right
      // margin: the slip sits at the page's top left corner, exactly the printable width.
      const words = pdfWords(pdf);
      const alignment = words.find((w) => w.text === 'Alignment');
      const amount = words.filter((w) => w.text === '0.00').at(-1);
      assert.ok(near(alignment.xMin, marginMm, 0.5), `text starts at ${alignment.xMin} mm`);
      assert.ok(
        near(amount.xMax, printableMm - marginMm, 0.6),
        `the amount ends at ${amount.xMax} mm`,
      );
      assert.ok(
        words.every((w) => w.xMax <= printableMm - marginMm + 0.5),
        'nothing printed past the slip',
      );
    });
  }
});
