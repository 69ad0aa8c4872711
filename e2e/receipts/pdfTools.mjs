// Reads printed PDFs with poppler-utils: page geometry, text, word boxes and PNG renderings.
import { execFileSync } from 'node:child_process';

const PT_TO_MM = 25.4 / 72;

export function pdfPages(file) {
  const info = execFileSync('pdfinfo', ['-l', '1000', file]).toString();
  return [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => ({
    widthMm: Number(m[1]) * PT_TO_MM,
    heightMm: Number(m[2]) * PT_TO_MM,
  }));
}

export function pdfText(file) {
  return execFileSync('pdftotext', ['-layout', file, '-']).toString();
}

const unescape = (s) =>
  s
    .replace(/&amp;/g, '&')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"');

// Every word with its box in millimetres from the page's top left corner.
export function pdfWords(file) {
  const html = execFileSync('pdftotext', ['-bbox', file, '-']).toString();
  return [
    ...html.matchAll(
      /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g,
    ),
  ].map((m) => ({
    text: unescape(m[5]),
    xMin: Number(m[1]) * PT_TO_MM,
    yMin: Number(m[2]) * PT_TO_MM,
    xMax: Number(m[3]) * PT_TO_MM,
    yMax: Number(m[4]) * PT_TO_MM,
  }));
}

export function pdfToPng(file, pngPath, dpi = 200) {
  execFileSync('pdftoppm', [
    '-png',
    '-r',
    String(dpi),
    '-singlefile',
    file,
    pngPath.replace(/\.png$/, ''),
  ]);
}
