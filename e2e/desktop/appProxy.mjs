// Holds the desktop program's loopback port in front of a vesk-serve, so the real desktop window
// shows the real app while the test reaches into its pages: every HTML page gets the page driver
// (pageDriver.js) at the top of its head, and the driver runs what evaluate() sends.
import { readFileSync } from 'node:fs';
import http from 'node:http';

import { PORT } from './vesk-desktop.mjs';

const driverSource = readFileSync(new URL('./pageDriver.js', import.meta.url), 'utf8');
const driverTag = `<script>${driverSource}</script>`;

// How long the page may take to answer a command or to load: a page that went away must fail the
// test, not leave it waiting for ever.
const PAGE_TIMEOUT_MS = 90000;

// `promise`, or a rejection naming `what` once `ms` have passed.
function within(promise, what, ms = PAGE_TIMEOUT_MS) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

function readBody(stream) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    stream.on('data', (chunk) => chunks.push(chunk));
    stream.on('end', () => resolve(Buffer.concat(chunks)));
    stream.on('error', reject);
  });
}

// serveUrl: the vesk-serve that answers everything else (front-end and relay).
export async function startAppProxy(serveUrl) {
  const upstream = new URL(serveUrl);
  const commandWaiters = [];
  const commands = [];
  const pending = new Map();
  let readyWaiters = [];
  let nextId = 0;

  const sendCommands = () => {
    while (commandWaiters.length && commands.length) {
      const waiter = commandWaiters.shift();
      waiter.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
      waiter.end(JSON.stringify(commands.shift()));
    }
  };

  async function driverRequest(req, res) {
    const body = await readBody(req);
    if (req.url === '/__e2e/command') {
      commandWaiters.push(res);
      // A page that goes away takes its waiting request with it.
      res.on('close', () => {
        const index = commandWaiters.indexOf(res);
        if (index >= 0) commandWaiters.splice(index, 1);
      });
      sendCommands();
      return;
    }
    if (req.url === '/__e2e/ready') {
      const { path } = JSON.parse(body);
      readyWaiters.forEach((resolve) => resolve(path));
      readyWaiters = [];
    } else if (req.url === '/__e2e/result') {
      const { id, value, error } = JSON.parse(body);
      const waiter = pending.get(id);
      pending.delete(id);
      if (error !== undefined) waiter?.reject(new Error(`in the page: ${error}`));
      else waiter?.resolve(value);
    }
    res.writeHead(204).end();
  }

  function relay(req, res) {
    const headers = { ...req.headers, host: upstream.host };
    delete headers['accept-encoding']; // pages are rewritten, so they must arrive plain
    const forward = http.request(
      { host: upstream.hostname, port: upstream.port, path: req.url, method: req.method, headers },
      async (answer) => {
        if (!String(answer.headers['content-type']).startsWith('text/html')) {
          res.writeHead(answer.statusCode, answer.headers);
          answer.pipe(res);
          return;
        }
        const page = (await readBody(answer))
          .toString('utf8')
          .replace('<head>', `<head>${driverTag}`);
        const pageHeaders = { ...answer.headers, 'content-length': Buffer.byteLength(page) };
        delete pageHeaders.etag;
        res.writeHead(answer.statusCode, pageHeaders);
        res.end(page);
      },
    );
    forward.on('error', () => res.destroy());
    req.pipe(forward);
  }

  const server = http.createServer((req, res) => {
    if (req.url.startsWith('/__e2e/')) driverRequest(req, res);
    else relay(req, res);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(PORT, '127.0.0.1', resolve);
  });

  const queue = (id, code) => {
    commands.push({ id, code });
    sendCommands();
  };
  const run = (code) => {
    const id = ++nextId;
    const done = new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    queue(id, code);
    return within(done, `the page to run command ${id}`).finally(() => pending.delete(id));
  };
  const ready = () =>
    within(new Promise((resolve) => readyWaiters.push(resolve)), 'a page to load');

  return {
    // Runs fn(arg) in the page (fn must use only page globals and window.__e2e) and resolves
    // with its JSON result.
    evaluate: (fn, arg) => run(`(${fn})(${JSON.stringify(arg ?? null)})`),
    // Loads `path` as a new document and resolves once its driver runs.
    // The page that runs the command leaves, often before its answer is posted: the new
    // document's start is the only answer awaited.
    navigate(path) {
      const loaded = ready();
      queue(++nextId, `setTimeout(() => location.assign(${JSON.stringify(path)})), null`);
      return loaded;
    },
    // Resolves with the path of the next document whose driver starts.
    nextReady: ready,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
