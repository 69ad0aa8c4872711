// The program's stack on a simulated shop line: vesk-cloud over HTTPS with a test CA, the line
// simulator (netsim.cpp) in front of it, and vesk-serve relaying to the cloud through the line
// and trusting the test CA through VESK_CLOUD_CA_FILE.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { binDir, freePort, waitForHttp } from '../../e2e/support/stack.mjs';

export const DEFAULT_PROFILE = { rttMs: 40, mbit: 20 };
export const DEMO = { email: 'demo@vesk.test', password: 'demo-pass-123' };

const here = import.meta.dirname;

function makeCertificates(dir) {
  const run = (...args) => execFileSync('openssl', args, { cwd: dir, stdio: 'ignore' });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  run(
    'req',
    '-x509',
    ...ec,
    '-keyout',
    'ca.key',
    '-out',
    'ca.pem',
    '-days',
    '2',
    '-subj',
    '/CN=Vesk-Bench-CA',
  );
  run('req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1');
  writeFileSync(path.join(dir, 'san.cnf'), 'subjectAltName=IP:127.0.0.1\n');
  run(
    'x509',
    '-req',
    '-in',
    'server.csr',
    '-CA',
    'ca.pem',
    '-CAkey',
    'ca.key',
    '-CAcreateserial',
    '-days',
    '2',
    '-extfile',
    'san.cnf',
    '-out',
    'server.pem',
  );
  return {
    ca: path.join(dir, 'ca.pem'),
    cert: path.join(dir, 'server.pem'),
    key: path.join(dir, 'server.key'),
  };
}

function waitForPort(port, child, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const attempt = () => {
      if (child.exitCode !== null)
        return reject(new Error(`${child.spawnfile} ended: ${child.output()}`));
      const socket = net.connect(port, '127.0.0.1');
      socket.once('connect', () => {
        socket.destroy();
        resolve();
      });
      socket.once('error', () => {
        if (Date.now() > deadline) reject(new Error(`nothing listens on port ${port}`));
        else setTimeout(attempt, 100);
      });
    };
    attempt();
  });
}

function start(file, args, env = {}) {
  const child = spawn(file, args, {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  child.stdout.setEncoding('utf8');
  child.stderr.on('data', (d) => (output += d));
  child.output = () => output;
  return child;
}

function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

function nextLine(child, prefix) {
  return new Promise((resolve) => {
    let buffered = '';
    const onData = (chunk) => {
      buffered += chunk;
      const line = buffered.split('\n').find((l) => l.startsWith(prefix));
      if (!line) return;
      child.stdout.off('data', onData);
      resolve(line);
    };
    child.stdout.on('data', onData);
  });
}

// Builds the simulator once per stack, into the stack's own folder.
function buildSimulator(dir) {
  const binary = path.join(dir, 'netsim');
  execFileSync('g++', [
    '-O2',
    '-std=c++20',
    '-o',
    binary,
    path.join(here, 'netsim.cpp'),
    '-pthread',
  ]);
  return binary;
}

// A signed-in session straight to the cloud (HTTPS on loopback, no line between), for the
// cloud's own time and for setting data up.
function directClient(baseUrl, ca) {
  const agent = new https.Agent({ keepAlive: true, ca: readFileSync(ca) });
  let token = null;
  const call = (method, apiPath, body) =>
    new Promise((resolve, reject) => {
      const request = https.request(
        `${baseUrl}${apiPath}`,
        {
          method,
          agent,
          headers: {
            Accept: 'application/json',
            'Content-Type': 'application/json',
            ...(token ? { Authorization: `Bearer ${token}` } : {}),
          },
        },
        (res) => {
          const chunks = [];
          res.on('data', (c) => chunks.push(c));
          res.on('end', () => {
            const text = Buffer.concat(chunks).toString('utf8');
            resolve({ status: res.statusCode, body: text ? JSON.parse(text) : null });
          });
        },
      );
      request.on('error', reject);
      request.end(body === undefined ? undefined : JSON.stringify(body));
    });
  return {
    call,
    async signIn({ email, password }) {
      const { body } = await call('POST', '/v1/auth/login', { email, password });
      if (!body?.token) throw new Error(`cloud sign-in failed: ${JSON.stringify(body)}`);
      token = body.token;
      return token;
    },
    close: () => agent.destroy(),
  };
}

// { serveUrl, cloudUrl, direct, lineStats(), close() }. `bin` is the folder of vesk-serve and
// vesk-cloud (a build from before a change can be measured the same way).
export async function startNetStack({ bin = binDir, seedDemo = 50, rttMs, mbit } = {}) {
  const profile = { ...DEFAULT_PROFILE, ...(rttMs && { rttMs }), ...(mbit && { mbit }) };
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vesk-net-'));
  const children = [];
  const close = async () => {
    await Promise.all(children.map(stop));
    rmSync(dir, { recursive: true, force: true });
  };
  try {
    const certificates = makeCertificates(dir);
    const simulator = buildSimulator(dir);
    const cloudPort = await freePort();
    const cloud = start(
      path.join(bin, 'vesk-cloud'),
      [
        '--listen',
        `127.0.0.1:${cloudPort}`,
        '--db',
        path.join(dir, 'cloud.db'),
        '--tls-cert',
        certificates.cert,
        '--tls-key',
        certificates.key,
        ...(seedDemo ? ['--seed-demo', String(seedDemo)] : []),
      ],
      {
        VESK_DEMO_EMAIL: DEMO.email,
        VESK_DEMO_PASSWORD: DEMO.password,
        VESK_ADMIN_EMAIL: 'admin@vesk.test',
        VESK_ADMIN_PASSWORD: 'admin-pass-123',
      },
    );
    children.push(cloud);
    await waitForPort(cloudPort, cloud, 600000);

    const line = start(simulator, [
      '--target',
      `127.0.0.1:${cloudPort}`,
      '--rtt-ms',
      String(profile.rttMs),
      '--mbit',
      String(profile.mbit),
    ]);
    children.push(line);
    const linePort = Number((await nextLine(line, 'port ')).split(' ')[1]);

    const servePort = await freePort();
    const serve = start(path.join(bin, 'vesk-serve'), ['--port', String(servePort)], {
      VESK_CLOUD_API_URL: `https://127.0.0.1:${linePort}/api`,
      VESK_CLOUD_CA_FILE: certificates.ca,
    });
    children.push(serve);
    const serveUrl = `http://127.0.0.1:${servePort}`;
    await waitForHttp(`${serveUrl}/login`);

    const cloudUrl = `https://127.0.0.1:${cloudPort}/api`;
    return {
      profile,
      serveUrl,
      cloudUrl,
      direct: directClient(cloudUrl, certificates.ca),
      // Bytes that crossed the line so far, each way, and connections opened over it.
      async lineStats() {
        const reply = nextLine(line, 'stats ');
        line.kill('SIGUSR1');
        const fields = Object.fromEntries(
          (await reply)
            .split(' ')
            .slice(1)
            .map((pair) => pair.split('='))
            .map(([k, v]) => [k, Number(v)]),
        );
        return fields;
      },
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}
