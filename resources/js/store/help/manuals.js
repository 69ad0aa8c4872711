// The manuals by language code. The Bengali one, which the help centre opens with, comes with the
// page's own code; the English and Hindi ones are files of their own, fetched beside it, so the
// first render waits for neither.
import { loadOnce } from '../../core/loadOnce.js';
import bengali from './manual.bn.js';

export const FIRST_MANUAL = bengali;
const FALLBACK_LANGUAGE = 'en';

// Language buttons, in order; each label is written in its own language.
export const LANGUAGES = [
  { code: 'bn', label: 'বাংলা' },
  { code: 'en', label: 'English' },
  { code: 'hi', label: 'हिन्दी' },
];

const loaders = {
  bn: () => Promise.resolve(bengali),
  en: loadOnce(() => import('./manual.en.js').then((module) => module.default)),
  hi: loadOnce(() => import('./manual.hi.js').then((module) => module.default)),
};

// Resolves with the manual of a language; a code without a manual gets the English one.
export function loadManual(code) {
  return (loaders[code] ?? loaders[FALLBACK_LANGUAGE])();
}

// The manuals not shown yet are fetched as soon as this module runs (also when the page's code is
// fetched in the background), without waiting for them: a later switch of language then shows at
// once, and works offline once the service worker holds them. A failure is left for the switch
// itself to report.
for (const load of Object.values(loaders)) load().catch(() => {});
