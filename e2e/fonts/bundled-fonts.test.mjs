// The fonts the program ships draw its main screens in Chromium, whatever the machine has
// installed: Chromium reports, element by element, which fonts drew the text, and no ordinary
// character may come from a system or emoji font. The font files load only where needed: the
// sign-in page stays within its budget, and the Bengali and Devanagari files arrive only with
// Bengali or Hindi text. The service worker keeps every font for offline use.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { FontTour, SCREENS } from './FontTour.mjs';
import { expectProgramFonts } from './platformFonts.mjs';

const SIGN_IN_FONT_BUDGET = 100_000; // bytes

let stack;
let browser;
let tour;

before(async () => {
  stack = await startStack({ seedDemo: 30 });
  browser = await launchBrowser();
  tour = new FontTour(browser, stack);
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

// The font files the page's document fetched (from the network or the browser's cache), by name
// without the build's hash, with their sizes in bytes.
async function fontFilesOf(page) {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  const entries = await page.evaluate(() =>
    performance
      .getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('.woff2'))
      .map((entry) => [entry.name, entry.decodedBodySize]),
  );
  return new Map(entries.map(([url, bytes]) => [/\/([^/]+)-[\w-]{8}\.woff2$/.exec(url)[1], bytes]));
}

const total = (fonts) => [...fonts.values()].reduce((sum, bytes) => sum + bytes, 0);

// Adds a product to the demo store through the cloud, as the back office would.
async function addProduct(name) {
  const call = async (path, body, token) => {
    const res = await fetch(`${stack.cloudUrl}${path}`, {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        Accept: 'application/json',
        ...(token ? { Authorization: `Bearer ${token}` } : {}),
      },
      body: JSON.stringify(body),
    });
    assert.ok(res.ok, `${path}: ${res.status}`);
    return res.json();
  };
  const { token } = await call('/v1/auth/login', stack.demo);
  await call('/v1/vendor/products', { name, price: 95, stock: 40 }, token);
}

const familiesOf = (samples) =>
  [...new Set(samples.flatMap((s) => s.fonts.map((f) => f.familyName)))].sort().join(', ');

describe('the program fonts draw every main screen', () => {
  for (const [name, open] of SCREENS) {
    it(name, async (t) => {
      const page = await open(tour);
      try {
        const samples = await expectProgramFonts(page);
        t.diagnostic(`${samples.length} texts, drawn with ${familiesOf(samples)}`);
      } finally {
        await page.context().close();
      }
    });
  }
});

describe('font files', () => {
  it('the sign-in page needs at most 100 KB of fonts, also with the cloud address', async (t) => {
    for (const [screen, open, expected] of [
      ['sign-in', () => tour.signIn(), ['inter-latin-wght-normal']],
      [
        'desktop sign-in with the cloud address',
        () => tour.desktopSignIn(),
        ['inter-latin-wght-normal', 'source-code-pro-latin-wght-normal'],
      ],
    ]) {
      const page = await open();
      const fonts = await fontFilesOf(page);
      await page.context().close();
      t.diagnostic(`${screen}: ${[...fonts].map(([name, bytes]) => `${name} ${bytes} B`)}`);
      assert.deepEqual([...fonts.keys()].sort(), expected, screen);
      assert.ok(total(fonts) <= SIGN_IN_FONT_BUDGET, `${screen}: ${total(fonts)} bytes`);
    }
  });

  it('Bengali and Devanagari files load only for Bengali and Hindi text', async () => {
    const counter = await tour.counter();
    const scriptFiles = async () =>
      [...(await fontFilesOf(counter.page)).keys()]
        .filter((name) => /bengali|devanagari/.test(name))
        .sort();
    // A new product, found on a freshly opened counter and drawn with the program's fonts.
    const showProduct = async (name) => {
      await addProduct(name);
      await counter.open();
      await counter.search.fill(name);
      await counter.tile(name).waitFor();
      const samples = await expectProgramFonts(counter.page);
      assert.ok(
        samples.some((sample) => sample.text === name),
        `${name} is shown`,
      );
      return scriptFiles();
    };
    try {
      assert.deepEqual(await scriptFiles(), [], 'the counter with latin names and ₹');
      assert.deepEqual(await showProduct('মসুর ডাল'), ['noto-sans-bengali-bengali-wght-normal']);
      // The Bengali product stays in the catalogue and may show before the search narrows it.
      const withHindi = await showProduct('बासमती चावल');
      assert.ok(withHindi.includes('noto-sans-devanagari-devanagari-wght-normal'), `${withHindi}`);
    } finally {
      await counter.page.context().close();
    }
  });

  it('the service worker keeps every font the stylesheet can ask for', async () => {
    const page = await tour.signIn();
    try {
      const { named, cached } = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const stylesheet = document.querySelector('link[rel="stylesheet"]').href;
        const css = await (await fetch(stylesheet)).text();
        const cache = await caches.open('vesk-offline-v2');
        return {
          named: [...css.matchAll(/url\(([^)]+\.woff2)\)/g)].map((m) => m[1]),
          cached: (await cache.keys()).map((request) => new URL(request.url).pathname),
        };
      });
      assert.ok(named.length > 0, 'the stylesheet names no font');
      for (const font of named) assert.ok(cached.includes(font), `${font} not pre-cached`);
    } finally {
      await page.context().close();
    }
  });
});
