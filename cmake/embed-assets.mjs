// Writes one C++ source holding every front-end build file and shell file as constant bytes,
// the table the loopback server answers from, the start page and the window icon.
//
//   node cmake/embed-assets.mjs <frontend-out-dir> <shell-dir> <output.cpp>
//
// The start page is filled in from the build manifest so it names the hashed bundle files, and
// the service worker gets the list of the build's font files to pre-cache.
import fs from 'node:fs';
import path from 'node:path';

const START_PAGE_TEMPLATE = 'start-page.html';
const SERVICE_WORKER = 'sw.js';
const FONT_LIST_MARKER = '[/* bundled fonts */]';
const WINDOW_ICON = 'window-icon.png';
const NOT_SERVED = new Set([START_PAGE_TEMPLATE, WINDOW_ICON]);

const CONTENT_TYPES = {
  '.js': 'application/javascript; charset=utf-8',
  '.mjs': 'application/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.html': 'text/html; charset=utf-8',
  '.ico': 'image/x-icon',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// Hashed bundle files never change under the same name; everything else is revalidated.
export function cacheControlFor(routePath) {
  return routePath.startsWith('/build/assets/')
    ? 'public, max-age=31536000, immutable'
    : 'no-cache';
}

export function contentTypeFor(routePath) {
  const type = CONTENT_TYPES[path.extname(routePath).toLowerCase()];
  if (!type) throw new Error(`no content type known for ${routePath}`);
  return type;
}

function listFiles(dir) {
  return fs
    .readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) =>
      path.relative(dir, path.join(entry.parentPath, entry.name)).split(path.sep).join('/'),
    )
    .sort();
}

function isShellSource(relative) {
  return (
    !NOT_SERVED.has(relative) && !/\.test\.[cm]?jsx?$/.test(relative) && !relative.startsWith('.')
  );
}

// The served path of a hashed build file: "inter-latin.woff2" names
// /build/assets/inter-latin-<8-character hash>.woff2.
function hashedAssetPath(assetPaths, name) {
  const ext = path.extname(name);
  const prefix = `/build/assets/${name.slice(0, -ext.length)}-`;
  const found = assetPaths.filter(
    (assetPath) =>
      assetPath.startsWith(prefix) &&
      assetPath.endsWith(ext) &&
      assetPath.length === prefix.length + 8 + ext.length,
  );
  if (found.length !== 1) throw new Error(`${found.length} build files match ${name}`);
  return found[0];
}

export function startPageFrom(template, manifest, assetPaths) {
  const entries = Object.values(manifest).filter((entry) => entry.isEntry);
  const fileOf = (ext) => {
    const entry = entries.find((candidate) => candidate.file.endsWith(ext));
    if (!entry) throw new Error(`build manifest has no ${ext} entry`);
    return `/build/${entry.file}`;
  };
  return template
    .replace('{{stylesheet}}', fileOf('.css'))
    .replace('{{script}}', fileOf('.js'))
    .replace(/\{\{asset:([^}]+)\}\}/g, (_, name) => hashedAssetPath(assetPaths, name));
}

// The worker pre-caches every font of the build; a new font file changes the worker's bytes, so
// browsers install the new worker and cache the new fonts.
export function serviceWorkerFrom(source, assetPaths) {
  if (!source.includes(FONT_LIST_MARKER))
    throw new Error(`${SERVICE_WORKER} lacks ${FONT_LIST_MARKER}`);
  const fonts = assetPaths.filter((assetPath) => assetPath.endsWith('.woff2'));
  return source.replace(FONT_LIST_MARKER, JSON.stringify(fonts));
}

// Octal escapes throughout keep the literal unambiguous; lines stay short for the compiler.
function cppLiteral(bytes) {
  const lines = [];
  for (let offset = 0; offset < bytes.length; offset += 64) {
    let line = '';
    for (const byte of bytes.subarray(offset, offset + 64)) {
      const printable =
        byte >= 0x20 && byte < 0x7f && byte !== 0x22 && byte !== 0x5c && byte !== 0x3f;
      line += printable ? String.fromCharCode(byte) : `\\${byte.toString(8).padStart(3, '0')}`;
    }
    lines.push(`    "${line}"`);
  }
  return lines.length ? lines.join('\n') : '    ""';
}

function cppString(text) {
  return `"${text.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
}

export function collectAssets(frontendDir, shellDir) {
  const assets = listFiles(frontendDir).map((relative) => ({
    path: `/build/${relative}`,
    bytes: fs.readFileSync(path.join(frontendDir, relative)),
  }));
  const buildPaths = assets.map((asset) => asset.path);
  for (const relative of listFiles(shellDir).filter(isShellSource)) {
    let bytes = fs.readFileSync(path.join(shellDir, relative));
    if (relative === SERVICE_WORKER)
      bytes = Buffer.from(serviceWorkerFrom(bytes.toString('utf8'), buildPaths), 'utf8');
    assets.push({ path: `/${relative}`, bytes });
  }
  return assets;
}

function generate(frontendDir, shellDir) {
  const assets = collectAssets(frontendDir, shellDir);
  const manifest = JSON.parse(fs.readFileSync(path.join(frontendDir, 'manifest.json'), 'utf8'));
  const template = fs.readFileSync(path.join(shellDir, START_PAGE_TEMPLATE), 'utf8');
  const assetPaths = assets.map((asset) => asset.path);
  const startPage = Buffer.from(startPageFrom(template, manifest, assetPaths), 'utf8');
  const windowIcon = fs.readFileSync(path.join(shellDir, WINDOW_ICON));

  const out = [
    '// Generated by cmake/embed-assets.mjs from the front-end build and shell/. Do not edit.',
    '#include "embedded_assets.h"',
    '',
    '#include <algorithm>',
    '#include <array>',
    '',
    'namespace vesk::server {',
    'namespace {',
    '',
  ];
  const blob = (name, bytes) => {
    out.push(`constexpr char ${name}[] =\n${cppLiteral(bytes)};`, '');
  };
  assets.forEach((asset, index) => blob(`asset_${index}`, asset.bytes));
  blob('start_page_bytes', startPage);
  blob('window_icon_bytes', windowIcon);

  const sorted = assets.map((asset, index) => ({ ...asset, index }));
  sorted.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  out.push(`constexpr std::array<EmbeddedAsset, ${assets.length}> table{{`);
  for (const asset of sorted) {
    const name = `asset_${asset.index}`;
    out.push(
      `    {${cppString(asset.path)}, ${cppString(contentTypeFor(asset.path))}, ` +
        `${cppString(cacheControlFor(asset.path))}, {${name}, sizeof(${name}) - 1}},`,
    );
  }
  out.push(
    '}};',
    '',
    '} // namespace',
    '',
    'std::span<const EmbeddedAsset> embedded_assets() { return table; }',
    '',
    '// The table is sorted by path, so a binary search finds an exact match.',
    'const EmbeddedAsset *find_asset(std::string_view route_path) {',
    '  auto it = std::lower_bound(table.begin(), table.end(), route_path,',
    '                             [](const EmbeddedAsset &a, std::string_view p) { return a.path < p; });',
    '  return it != table.end() && it->path == route_path ? &*it : nullptr;',
    '}',
    '',
    'std::string_view start_page() { return {start_page_bytes, sizeof(start_page_bytes) - 1}; }',
    '',
    'std::string_view window_icon_png() { return {window_icon_bytes, sizeof(window_icon_bytes) - 1}; }',
    '',
    '} // namespace vesk::server',
    '',
  );
  return out.join('\n');
}

function writeAtomically(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(`${file}.tmp`, text);
  fs.renameSync(`${file}.tmp`, file);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [frontendDir, shellDir, output] = process.argv.slice(2);
  if (!output) {
    console.error('usage: node cmake/embed-assets.mjs <frontend-out-dir> <shell-dir> <output.cpp>');
    process.exit(2);
  }
  try {
    writeAtomically(output, generate(frontendDir, shellDir));
  } catch (error) {
    console.error(`embed-assets: ${error.message}`);
    process.exit(1);
  }
}
