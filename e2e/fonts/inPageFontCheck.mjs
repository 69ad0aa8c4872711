// A font check that runs inside the page, for an engine without Chromium's DevTools protocol
// (WebKitGTK through WebDriver). For every element under `selector` with text of its own (and the
// value or placeholder of inputs), its ordinary characters are measured three times: in the
// element's own font stack, and in the program's fonts of that stack followed once by `monospace`
// and once by `serif`. Where the program's fonts draw every character, the three widths agree;
// a character they do not draw takes the width of whatever the fallback picks, and the two
// generic families differ for every ordinary character (a space included).
// The function is sent to the page as source text, so it uses nothing from this module.
export function inPageFontFaults(selector) {
  const ordinary = /^(?:[\x20-\x7E]|[\p{L}\p{M}\p{N}\p{Zs}\p{P}\p{Sc}])+$/u;
  const graphemes = new Intl.Segmenter('en', { granularity: 'grapheme' });
  const unquote = (family) => family.trim().replace(/^["']|["']$/g, '');
  const programFamilies = new Set(
    [...document.fonts].filter((face) => face.status === 'loaded').map((f) => unquote(f.family)),
  );
  const probe = document.createElement('span');
  probe.style.cssText = 'position:absolute;left:-10000px;top:0;white-space:pre';
  document.body.append(probe);
  const widthOf = (text, style, fontFamily) => {
    for (const property of [
      'fontStyle',
      'fontWeight',
      'fontSize',
      'fontStretch',
      'fontFeatureSettings',
      'fontVariationSettings',
    ])
      probe.style[property] = style[property];
    probe.style.fontFamily = fontFamily;
    probe.textContent = text;
    return probe.getBoundingClientRect().width;
  };
  const ownText = (element) =>
    element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement
      ? element.value || element.placeholder
      : [...element.childNodes]
          .filter((node) => node.nodeType === Node.TEXT_NODE)
          .map((node) => node.nodeValue)
          .join('');

  const faults = [];
  for (const element of document.querySelectorAll(`${selector}, ${selector} *`)) {
    const characters = [
      ...new Set(
        [...graphemes.segment(ownText(element))]
          .map(({ segment }) => segment)
          .filter((segment) => ordinary.test(segment)),
      ),
    ].join('');
    if (!characters.trim() || element.getClientRects().length === 0) continue;
    const style = getComputedStyle(element);
    const stack = style.fontFamily.split(',').map(unquote);
    const leading = [];
    for (const family of stack) {
      if (!programFamilies.has(family)) break;
      leading.push(`"${family}"`);
    }
    const what = `${element.localName} "${ownText(element).trim().slice(0, 40)}"`;
    if (leading.length === 0) {
      faults.push(`${what}: its stack starts with ${stack[0]}, not a font of the program`);
      continue;
    }
    const own = widthOf(characters, style, style.fontFamily);
    const withMonospace = widthOf(characters, style, `${leading.join(', ')}, monospace`);
    const withSerif = widthOf(characters, style, `${leading.join(', ')}, serif`);
    if (Math.abs(own - withMonospace) > 0.01 || Math.abs(withMonospace - withSerif) > 0.01)
      faults.push(
        `${what}: not all of "${characters}" is drawn with ${leading.join(', ')} ` +
          `(${own.toFixed(2)} / ${withMonospace.toFixed(2)} / ${withSerif.toFixed(2)} px)`,
      );
  }
  probe.remove();
  return faults;
}
