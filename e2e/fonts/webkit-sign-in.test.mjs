// The sign-in card in WebKitGTK, the engine of the desktop window: its ordinary characters are
// drawn with the program's fonts, and it looks like Chromium's within a small tolerance.
// WebKitGTK hints glyph advances to whole pixels where Chromium positions them in fractions, so
// lines of text may end a pixel or three apart; the comparison blurs both pictures before
// measuring the difference, and the card must have exactly the same size in both engines.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { startServe } from '../shell/serve.mjs';
import { inPageFontFaults } from './inPageFontCheck.mjs';
import { startWebKit } from './webkitDriver.mjs';

const CARD = 'main > div';
const WINDOW = { width: 1366, height: 800 };
// Root-mean-square difference of the blurred pictures, 0 to 1. The same fonts measured 0.014 on
// this card; the system's DejaVu Sans in place of the program's Inter measured 0.048.
const BLUR_SIGMA = 2;
const TOLERANCE = 0.03;

// In the page: waits for the card and its fonts, then hands `done` the card's size.
const CARD_READY = `
  const done = arguments[arguments.length - 1];
  const wait = () => {
    const card = document.querySelector(${JSON.stringify(CARD)});
    if (!card || document.fonts.status !== 'loaded') return setTimeout(wait, 50);
    document.fonts.ready.then(() =>
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const { width, height } = card.getBoundingClientRect();
        done({ width, height });
      })));
  };
  wait();`;

function blurredDifference(first, second) {
  const blurred = [first, second].map((file) => {
    const out = file.replace(/\.png$/, '-blurred.png');
    execFileSync('convert', [file, '-blur', `0x${BLUR_SIGMA}`, out]);
    return out;
  });
  // compare exits 1 when the pictures differ at all; the figure is on stderr either way.
  const { stderr } = spawnSync('compare', ['-metric', 'RMSE', ...blurred, 'null:'], {
    encoding: 'utf8',
  });
  const normalised = /\(([\d.e-]+)\)/.exec(stderr);
  assert.ok(normalised, `compare gave no figure: ${stderr}`);
  return Number(normalised[1]);
}

const pictureSize = (file) =>
  execFileSync('identify', ['-format', '%wx%h', file], { encoding: 'utf8' });

describe('sign-in card in WebKitGTK', () => {
  let serve;
  let webkit;
  let tmp;

  before(async () => {
    tmp = mkdtempSync(path.join(os.tmpdir(), 'vesk-fonts-'));
    serve = await startServe();
    webkit = await startWebKit();
    await webkit.windowSize(WINDOW.width, WINDOW.height);
    await webkit.navigate(`${serve.url}/login`);
    await webkit.run(CARD_READY);
  });

  after(async () => {
    await webkit?.close();
    await serve?.stop();
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  it('draws every ordinary character of the card with the program fonts', async () => {
    const faults = await webkit.run(
      `arguments[arguments.length - 1]((${inPageFontFaults})(${JSON.stringify(CARD)}));`,
    );
    assert.deepEqual(faults, []);
  });

  it("matches Chromium's card within a small tolerance", async (t) => {
    const webkitPicture = path.join(tmp, 'webkit.png');
    writeFileSync(webkitPicture, await webkit.elementScreenshot(await webkit.find(CARD)));

    const chromiumPicture = path.join(tmp, 'chromium.png');
    const browser = await launchBrowser();
    try {
      const page = await browser.newPage({ viewport: WINDOW });
      await page.goto(`${serve.url}/login`);
      await page.evaluate(`new Promise((resolve) => (function () { ${CARD_READY} })(resolve))`);
      await page.locator(CARD).first().screenshot({ path: chromiumPicture });
    } finally {
      await browser.close();
    }

    assert.equal(pictureSize(webkitPicture), pictureSize(chromiumPicture), 'card size');
    const difference = blurredDifference(webkitPicture, chromiumPicture);
    t.diagnostic(`blurred difference ${difference} (tolerance ${TOLERANCE})`);
    assert.ok(difference <= TOLERANCE, `difference ${difference} above ${TOLERANCE}`);
  });

  // The measurement itself, on two lines that both start with a font of the program: where the
  // Bengali font (declared for Bengali letters only) comes first, the latin letters and the space
  // fall back to a system font. Characters that no generic family draws, such as Bengali letters
  // on a machine with one Bengali system font, take the same fallback either way: the check sees
  // latin letters, digits, spaces and ₹, which is what the sign-in card shows.
  it('notices ordinary characters the program fonts do not draw', async () => {
    const faults = await webkit.run(
      `const done = arguments[arguments.length - 1];
      const fixture = document.createElement('div');
      fixture.id = 'font-fixture';
      fixture.innerHTML =
        '<p style="font-family: \\'Noto Sans Bengali Variable\\', sans-serif">Rice চাল</p>' +
        '<p style="font-family: \\'Inter Variable\\', \\'Noto Sans Bengali Variable\\', sans-serif">Rice চাল</p>';
      document.body.append(fixture);
      document.fonts
        .load('16px "Noto Sans Bengali Variable"', 'চাল')
        .then(() => done((${inPageFontFaults})('#font-fixture')));`,
    );
    assert.equal(faults.length, 1, faults.join('\n'));
    assert.match(faults[0], /not all of "Rice চাল" is drawn with "Noto Sans Bengali Variable"/);
  });
});
