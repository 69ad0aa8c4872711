// Runs the real desktop program under the X server of the test run, with a temporary data
// directory, and finds its window through the X tools.
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { binDir } from '../support/stack.mjs';

const execFileAsync = promisify(execFile);
// X tools answer in moments; a stuck one fails the test instead of hanging it.
const run = (command, args) => execFileAsync(command, args, { timeout: 20000 });

export const PORT = 7890;
export const WINDOW_TITLE = 'Vesk - ERP \u2014 Desktop';
export const DEFAULT_STATE_TEXT =
  '{"theme":"csharp","width":1280.0,"height":820.0,"maximized":true}';

// Why the desktop tests cannot run here, or null when they can.
export async function reasonToSkip() {
  if (!process.env.DISPLAY) return 'needs an X display (run under xvfb-run -a)';
  if (!(await portIsFree(PORT)))
    return `port ${PORT} is held by another process; the desktop tests need it free`;
  return null;
}

// Xvfb resets itself whenever its last client disconnects, and a program that connects
// during the reset fails with "cannot open display". The short-lived X tools used here
// would trigger such resets all the time, so one client stays connected for the whole run.
export function holdXConnection() {
  const spy = spawn('xprop', ['-root', '-spy'], { stdio: 'ignore' });
  return () => spy.kill();
}

export function portIsFree(port) {
  return new Promise((resolve) => {
    const probe = net.createServer();
    probe.once('error', () => resolve(false));
    probe.listen(port, '127.0.0.1', () => probe.close(() => resolve(true)));
  });
}

export async function waitFor(what, check, timeoutMs = 120000, intervalMs = 100) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}

// A home folder of its own, so the data directory is <home>/data/Orvane/Vesk.
export class DesktopHome {
  constructor() {
    this.root = mkdtempSync(path.join(os.tmpdir(), 'vesk-desktop-'));
    this.dataDir = path.join(this.root, 'data', 'Orvane', 'Vesk');
    this.stateFile = path.join(this.dataDir, '.vesk_vault.dat');
  }

  writeState(text) {
    mkdirSync(this.dataDir, { recursive: true });
    writeFileSync(this.stateFile, text);
  }

  readState() {
    return readFileSync(this.stateFile, 'utf8');
  }

  environment() {
    const env = {
      ...process.env,
      HOME: this.root,
      XDG_DATA_HOME: path.join(this.root, 'data'),
      XDG_CONFIG_HOME: path.join(this.root, 'config'),
      XDG_CACHE_HOME: path.join(this.root, 'cache'),
      NO_AT_BRIDGE: '1',
    };
    delete env.LOCALAPPDATA;
    delete env.APPDATA;
    return env;
  }

  // Waits until no process of this home runs (the check that helpers do not leak), then
  // removes it.
  async remove() {
    await waitFor('the processes of this home to end', () => !this.processes().length, 30000, 50);
    rmSync(this.root, { recursive: true, force: true });
  }

  processes() {
    return processesWithHome(this.root);
  }
}

// Runs in its home, so whatever it writes to its working folder (a print to a file) stays there.
export function startVesk(home, extraEnv = {}) {
  const child = spawn(path.join(binDir, 'vesk'), [], {
    cwd: home.root,
    env: { ...home.environment(), ...extraEnv },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  child.output = () => stderr;
  child.exited = new Promise((resolve) =>
    child.once('exit', (code, signal) => resolve({ code, signal })),
  );
  return child;
}

// The processes started with this home, the web view helpers included: they outlive the
// program for a moment, and are re-parented when it is killed.
function processesWithHome(root) {
  const marker = `\0HOME=${root}\0`;
  return readdirSync('/proc').filter((entry) => {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) return false;
    try {
      return `\0${readFileSync(`/proc/${entry}/environ`, 'latin1')}`.includes(marker);
    } catch {
      return false; // ended while we looked, or not ours
    }
  });
}

export async function stopVesk(child, signal = 'SIGTERM') {
  if (child.exitCode === null && child.signalCode === null) child.kill(signal);
  return child.exited;
}

async function windowProperty(id, name, format = []) {
  try {
    const { stdout } = await run('xprop', ['-id', id, ...format, name]);
    return stdout;
  } catch {
    return '';
  }
}

// The ids of the top-level windows that carry the program's title.
async function titledWindows() {
  let stdout;
  try {
    ({ stdout } = await run('xwininfo', ['-root', '-tree']));
  } catch {
    return []; // a window went away while the tree was read; the caller polls again
  }
  return stdout
    .split('\n')
    .filter((line) => line.includes(`"${WINDOW_TITLE}"`))
    .map((line) => line.trim().split(/\s+/)[0]);
}

// The window of the process `pid` once it is mapped and viewable, else null.
export async function viewableWindowOf(pid) {
  for (const id of await titledWindows()) {
    if (!(await windowProperty(id, '_NET_WM_PID')).includes(`= ${pid}`)) continue;
    const { stdout } = await run('xwininfo', ['-id', id]).catch(() => ({ stdout: '' }));
    if (stdout.includes('Map State: IsViewable')) return id;
  }
  return null;
}

// The process's window once it is viewable; on a time-out the error tells what X and the
// process showed.
export async function waitForWindow(vesk) {
  try {
    return await waitFor('the window', () => viewableWindowOf(vesk.pid));
  } catch (error) {
    const { stdout } = await run('xwininfo', ['-root', '-tree']).catch(() => ({ stdout: '' }));
    const windows = stdout.split('\n').filter((line) => /vesk/i.test(line));
    error.message += `\nexit: ${vesk.exitCode ?? vesk.signalCode ?? 'running'}`;
    error.message += `\nwindows:\n${windows.join('\n')}\nstderr:\n${vesk.output()}`;
    throw error;
  }
}

// The web view paints through its own X resources, which a capture of the top-level window
// misses; a capture of the screen cropped to the window holds what the user sees. The page
// may still be starting, so the capture is repeated until it shows more than one colour.
export async function screenshotWindow(id, file) {
  const { stdout } = await run('xwininfo', ['-id', id]);
  const field = (name) => Number(stdout.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
  const crop = `${field('Width')}x${field('Height')}+${field('Absolute upper-left X')}+${field('Absolute upper-left Y')}`;
  await waitFor('a painted page', async () => {
    await run('import', ['-window', 'root', '-crop', crop, '+repage', file]);
    const deviation = await run('convert', [file, '-format', '%[fx:standard_deviation]', 'info:']);
    return Number(deviation.stdout) > 0.01;
  });
}

// [width, height] of the first image in the window's icon, or null without an icon.
export async function windowIconSize(id) {
  const text = await windowProperty(id, '_NET_WM_ICON', ['-f', '_NET_WM_ICON', '32c']);
  const match = text.match(/= (\d+), (\d+)/);
  return match ? [Number(match[1]), Number(match[2])] : null;
}

// Whether the window asks for the system frame: GTK marks a frameless window with Motif
// hints whose decorations field is zero.
export async function hasSystemFrame(id) {
  const text = await windowProperty(id, '_MOTIF_WM_HINTS');
  const fields = (text.split('=')[1] || '').split(',').map((f) => Number(f.trim()));
  const decorationsGiven = fields.length >= 3 && (fields[0] & 2) !== 0;
  return !(decorationsGiven && fields[2] === 0);
}

// [instance, class] of the window's WM_CLASS, which launchers match against StartupWMClass.
export async function windowClass(id) {
  const text = await windowProperty(id, 'WM_CLASS');
  const match = text.match(/= "(.*)", "(.*)"/);
  return match ? [match[1], match[2]] : null;
}

export async function windowTitle(id) {
  const text = await windowProperty(id, '_NET_WM_NAME');
  const match = text.match(/= "(.*)"/);
  return match ? match[1] : null;
}

// Page script that runs whatever the test sends with runInPage(), one text at a time.
export const RUN_COMMANDS = `(function next() {
  fetch('/__command').then((r) => r.text()).then((code) => { (0, eval)(code); next(); });
})();`;

// Plays the process that holds the loopback port: every path answers with `html` (or with
// pageFor(url) where that gives a page), with `hold` only once release() is called (until then
// pageRequested() tells that a page is waiting); GET /__loaded tells the test that the page's
// script runs (see nextLoad()), and GET /__command waits for the next runInPage() text.
export async function startPageServer(html, { hold = false, pageFor = () => null } = {}) {
  let loadWaiters = [];
  const commandWaiters = [];
  const commands = [];
  let pagesServed = 0;
  let release;
  const released = hold ? new Promise((resolve) => (release = resolve)) : Promise.resolve();
  let pageRequested;
  const requested = new Promise((resolve) => (pageRequested = resolve));
  const answerCommands = () => {
    while (commandWaiters.length && commands.length) commandWaiters.shift().end(commands.shift());
  };
  const server = http.createServer((req, res) => {
    if (req.url === '/__loaded') {
      loadWaiters.forEach((resolve) => resolve());
      loadWaiters = [];
      res.writeHead(204).end();
      return;
    }
    if (req.url === '/__command') {
      res.writeHead(200, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      commandWaiters.push(res);
      answerCommands();
      return;
    }
    pageRequested();
    released.then(() => {
      pagesServed += 1;
      res.writeHead(200, {
        'Content-Type': 'text/html; charset=utf-8',
        'Cache-Control': 'no-store',
      });
      res.end(pageFor(req.url) ?? html);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(PORT, '127.0.0.1', resolve);
  });
  return {
    pagesServed: () => pagesServed,
    pageRequested: () => requested,
    release: () => release?.(),
    nextLoad: () => new Promise((resolve) => loadWaiters.push(resolve)),
    runInPage: (code) => {
      commands.push(code);
      answerCommands();
    },
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

// A state file must always hold one whole record, compact, keys in order, sizes with a
// fractional part.
export function parseWholeRecord(text) {
  const shape =
    /^\{"theme":"(?:[^"\\]|\\.)*","width":-?\d+\.\d+,"height":-?\d+\.\d+,"maximized":(?:true|false)\}$/;
  if (!shape.test(text)) throw new Error(`not a whole state record: ${text.slice(0, 200)}`);
  return JSON.parse(text);
}
