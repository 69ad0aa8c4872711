// Which fonts draw the text of a page, as Chromium itself reports it (the DevTools protocol's
// CSS.getPlatformFontsForNode), and the rule the program's screens keep: ordinary characters
// (letters, digits, spaces, punctuation, currency signs such as ₹) are drawn only with the fonts
// the program ships, which Chromium reports as web fonts, and a colour emoji font draws emoji and
// nothing else. A system font may draw only what the bundled fonts lack, such as ✓ or an emoji.
import assert from 'node:assert/strict';

const graphemes = new Intl.Segmenter('en', { granularity: 'grapheme' });
const EMOJI = /\p{Emoji_Presentation}|\uFE0F|\u20E3/u;
const ORDINARY = /^(?:[\x20-\x7E\s]|[\p{L}\p{M}\p{N}\p{Zs}\p{P}\p{Sc}])+$/u;
const EMOJI_FONT = /emoji/i;
const SKIPPED_ELEMENTS = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE', 'TITLE', 'HEAD']);

// How many grapheme clusters of `text` are emoji, and how many are other symbols (✓, →, ...).
export function unusualCharacters(text) {
  let emoji = 0;
  let symbols = 0;
  for (const { segment } of graphemes.segment(text)) {
    if (EMOJI.test(segment)) emoji += 1;
    else if (!ORDINARY.test(segment)) symbols += 1;
  }
  return { emoji, symbols };
}

// One fault text per sample whose fonts break the rule. A sample is the text of one element's own
// text nodes with the fonts Chromium drew it with ({ familyName, isCustomFont, glyphCount }).
// Chromium counts glyphs per font, not per character, so the check is a budget: the glyphs of
// system fonts may not outnumber the emoji and symbols of the text, nor those of emoji fonts the
// emoji alone. A space or a letter drawn with such a font always exceeds it.
export function fontFaults(samples) {
  const faults = [];
  for (const { where, text, fonts } of samples) {
    const { emoji, symbols } = unusualCharacters(text);
    const glyphsOf = (fontsOfKind) => fontsOfKind.reduce((sum, font) => sum + font.glyphCount, 0);
    const emojiFonts = fonts.filter((font) => EMOJI_FONT.test(font.familyName));
    const systemFonts = fonts.filter((font) => !font.isCustomFont);
    const names = (fontsOfKind) =>
      fontsOfKind.map((font) => `${font.familyName} (${font.glyphCount})`).join(', ');
    if (glyphsOf(emojiFonts) > emoji)
      faults.push(`${where} "${text}": ${names(emojiFonts)} draws more than its ${emoji} emoji`);
    else if (glyphsOf(systemFonts) > emoji + symbols)
      faults.push(`${where} "${text}": ordinary characters drawn with ${names(systemFonts)}`);
  }
  return faults;
}

function describeElement(ancestors) {
  return ancestors
    .slice(-3)
    .map((node) => node.localName || node.nodeName.toLowerCase())
    .join(' > ');
}

// Every element (user-agent shadow trees included, so input values and placeholders count) that
// has text of its own, with the ancestry that names it in a fault.
function elementsWithText(root) {
  const found = [];
  const visit = (node, ancestors) => {
    if (SKIPPED_ELEMENTS.has(node.nodeName)) return;
    const path = node.nodeType === 1 ? [...ancestors, node] : ancestors;
    if (node.nodeType === 1) {
      const text = (node.children ?? [])
        .filter((child) => child.nodeType === 3)
        .map((child) => child.nodeValue)
        .join('');
      if (text.trim()) found.push({ nodeId: node.nodeId, text, where: describeElement(path) });
    }
    for (const child of [...(node.shadowRoots ?? []), ...(node.children ?? [])]) visit(child, path);
    if (node.contentDocument) visit(node.contentDocument, path);
  };
  visit(root, []);
  return found;
}

// Waits until the page has laid out its text and every font it asked for has arrived, so no
// text is still drawn with the fallback of font-display: swap.
async function fontsSettled(page) {
  const frames = () =>
    new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  await page.evaluate(frames);
  await page.evaluate(() => document.fonts.ready);
  await page.evaluate(frames);
}

// The text of the page with the fonts that draw it; elements that draw nothing are left out.
export async function textSamples(page) {
  await fontsSettled(page);
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: -1, pierce: true });
    const samples = [];
    for (const element of elementsWithText(root)) {
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId: element.nodeId });
      if (fonts.length) samples.push({ ...element, fonts });
    }
    return samples;
  } finally {
    await cdp.detach();
  }
}

// The check every screen passes; returns the samples for further checks.
export async function expectProgramFonts(page) {
  const samples = await textSamples(page);
  assert.ok(samples.length > 0, 'the page shows no text');
  assert.deepEqual(fontFaults(samples), [], 'text drawn with fonts the program does not ship');
  return samples;
}
