// Serves a built front-end the way the loopback server does: /build/ from the build folder,
// /img/ and shell files from shell/, and the start page for every other path. Lets the route
// table be checked in Chromium before (or without) the native binaries.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { startPageFrom } from '../../cmake/embed-assets.mjs';

const repoRoot = path.resolve(import.meta.dirname, '../..');
const TYPES = {
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.json': 'application/json',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
};

function startPage(buildDir) {
  const manifest = JSON.parse(readFileSync(path.join(buildDir, 'manifest.json'), 'utf8'));
  const buildPaths = readdirSync(buildDir, { recursive: true }).map(
    (relative) => `/build/${relative.split(path.sep).join('/')}`,
  );
  const template = readFileSync(path.join(repoRoot, 'shell/start-page.html'), 'utf8');
  return startPageFrom(template, manifest, buildPaths);
}

// The file under `root` for a request path, or null when the path leaves that folder.
function inside(root, relative) {
  const file = path.resolve(root, `.${path.posix.sep}${relative}`);
  return file.startsWith(root + path.sep) ? file : null;
}

function fileFor(urlPath, buildDir) {
  if (urlPath.startsWith('/build/')) return inside(buildDir, urlPath.slice('/build/'.length));
  return urlPath === '/' ? null : inside(path.join(repoRoot, 'shell'), urlPath);
}

export function serveBuiltFrontEnd(buildDir) {
  const page = startPage(buildDir);
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = fileFor(urlPath, buildDir);
    if (file && existsSync(file) && statSync(file).isFile()) {
      res.writeHead(200, {
        'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      });
      return res.end(readFileSync(file));
    }
    if (urlPath.startsWith('/api/')) {
      res.writeHead(503, { 'content-type': 'application/json' });
      return res.end(
        '{"status":"error","offline":true,"message":"Cloud server unreachable (offline)."}',
      );
    }
    res.writeHead(200, { 'content-type': 'text/html' });
    res.end(page);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() }),
    ),
  );
}
