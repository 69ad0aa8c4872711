// Starts the real vesk-cloud and vesk-serve on free loopback ports for end-to-end tests.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
export const binDir = path.resolve(repoRoot, process.env.VESK_BIN_DIR || 'out');

function probePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Ports already handed out by this process. The system may offer a port again as soon as the
// probe that found it has closed, before the program meant for it listens there: two programs of
// one stack were then given the same port, the second could not listen, and its address answered
// with the first program's pages.
const handedOut = new Set();

// A loopback port nothing listens on, never one this process handed out before.
export async function freePort() {
  for (;;) {
    const port = await probePort();
    if (!handedOut.has(port)) {
      handedOut.add(port);
      return port;
    }
  }
}

export async function waitForHttp(url, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const res = await fetch(url);
      await res.arrayBuffer();
      return res.status;
    } catch (err) {
      if (Date.now() > deadline)
        throw new Error(`${url} did not answer: ${err.message}`, { cause: err });
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

function startProcess(file, args, env) {
  const child = spawn(path.join(binDir, file), args, {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  child.output = () => stderr;
  return child;
}

// Waits for a started program to answer at `url`; when it does not, the error tells whether it
// still runs and what it wrote to standard error, so a failed start explains itself.
async function waitForProgram(child, name, url, timeoutMs) {
  try {
    await waitForHttp(url, timeoutMs);
  } catch (err) {
    let state = 'still running';
    if (child.exitCode !== null) state = `exited with status ${child.exitCode}`;
    else if (child.signalCode) state = `ended by ${child.signalCode}`;
    throw new Error(`${err.message}; ${name} ${state}; its standard error: ${child.output()}`, {
      cause: err,
    });
  }
}

function stopProcess(child) {
  if (!child || child.exitCode !== null || child.signalCode) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

export const DEMO_EMAIL = 'demo@vesk.test';
export const DEMO_PASSWORD = 'demo-pass-123';

// { serveUrl, cloudUrl, demo, stopCloud(), startCloud(), close() }; with `proxy`, the relay
// reaches the cloud through a test proxy (cloudProxy.mjs), given as `stack.proxy`.
// `seedHistory` {orders, customers} gives the demo store a year of trading at that size; seeding
// a large one takes longer than `cloudStartMs` allows by default. `cloudArgs` are further
// options of vesk-cloud.
export async function startStack({
  seedDemo = 50,
  proxy = false,
  seedHistory = null,
  cloudStartMs = 15000,
  cloudArgs: extraCloudArgs = [],
} = {}) {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'vesk-e2e-'));
  const cloudPort = await freePort();
  const servePort = await freePort();
  const cloudEnv = {
    VESK_DEMO_EMAIL: DEMO_EMAIL,
    VESK_DEMO_PASSWORD: DEMO_PASSWORD,
    VESK_ADMIN_EMAIL: 'admin@vesk.test',
    VESK_ADMIN_PASSWORD: 'admin-pass-123',
  };
  const cloudArgs = ['--listen', `127.0.0.1:${cloudPort}`, '--db', path.join(dataDir, 'cloud.db')];
  if (seedDemo) cloudArgs.push('--seed-demo', String(seedDemo));
  if (seedDemo && seedHistory)
    cloudArgs.push(
      '--seed-orders',
      String(seedHistory.orders ?? 0),
      '--seed-customers',
      String(seedHistory.customers ?? 0),
    );
  cloudArgs.push(...extraCloudArgs);

  let cloud = null;
  const stack = {
    cloudUrl: `http://127.0.0.1:${cloudPort}/api`,
    serveUrl: `http://127.0.0.1:${servePort}`,
    demo: { email: DEMO_EMAIL, password: DEMO_PASSWORD },
    admin: { email: cloudEnv.VESK_ADMIN_EMAIL, password: cloudEnv.VESK_ADMIN_PASSWORD },
    dataDir,
    async startCloud() {
      cloud = startProcess('vesk-cloud', cloudArgs, cloudEnv);
      await waitForProgram(cloud, 'vesk-cloud', `${stack.cloudUrl}/v1/auth/me`, cloudStartMs);
    },
    async stopCloud() {
      await stopProcess(cloud);
      cloud = null;
    },
    async close() {
      await Promise.all([stopProcess(cloud), stopProcess(serve), stack.proxy?.close()]);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
  await stack.startCloud();
  if (proxy) {
    const { startCloudProxy } = await import('./cloudProxy.mjs');
    stack.proxy = await startCloudProxy(`http://127.0.0.1:${cloudPort}`);
  }
  const serve = startProcess('vesk-serve', ['--port', String(servePort)], {
    VESK_CLOUD_API_URL: stack.proxy ? `${stack.proxy.url}/api` : stack.cloudUrl,
  });
  await waitForProgram(serve, 'vesk-serve', `${stack.serveUrl}/login`, 15000);
  return stack;
}
