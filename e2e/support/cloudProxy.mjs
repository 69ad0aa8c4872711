// A small HTTP proxy between vesk-serve's relay and vesk-cloud, so a test can hold a cloud call
// open (a slow cloud), or let the cloud commit a call and then cut the connection before the
// answer gets back (a lost answer). Every request it saw is kept in `requests`.
import http from 'node:http';
import { freePort } from './stack.mjs';

const FORWARDED = ['authorization', 'content-type', 'accept'];

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

async function forward(origin, req, body) {
  const headers = {};
  for (const name of FORWARDED) if (req.headers[name]) headers[name] = req.headers[name];
  const answer = await fetch(`${origin}${req.url}`, {
    method: req.method,
    headers,
    body: ['GET', 'HEAD'].includes(req.method) ? undefined : body,
  });
  return {
    status: answer.status,
    type: answer.headers.get('content-type') ?? 'application/json',
    body: Buffer.from(await answer.arrayBuffer()),
  };
}

// `origin` is the cloud's http://host:port. Resolves with the proxy; `url` is its origin.
export async function startCloudProxy(origin) {
  const port = await freePort();
  const requests = [];
  const rules = [];

  const takeRule = (entry) => {
    const at = rules.findIndex((rule) => rule.matches(entry));
    return at < 0 ? null : rules.splice(at, 1)[0];
  };

  const server = http.createServer(async (req, res) => {
    const body = await readBody(req);
    const entry = { method: req.method, path: req.url, body: body.toString('utf8') };
    requests.push(entry);
    const rule = takeRule(entry);
    const send = (answer) => {
      if (res.destroyed) return;
      res.writeHead(answer.status, { 'content-type': answer.type });
      res.end(answer.body);
    };
    try {
      if (rule?.kind === 'hold') {
        rule.arrived(entry);
        await rule.released;
        // Sent on even when the relay gave up meanwhile: the cloud commits a held call late.
        const answer = await forward(origin, req, body);
        rule.answered(answer);
        send(answer);
      } else if (rule?.kind === 'cut') {
        await forward(origin, req, body);
        await rule.afterCommit?.(entry);
        res.socket.destroy();
      } else {
        send(await forward(origin, req, body));
      }
    } catch {
      res.socket?.destroy();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));

  const matcher = (method, pathPart) => (entry) =>
    entry.method === method && entry.path.includes(pathPart);

  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    // Holds the next matching call: `arrived` resolves with it when it comes in, `release()`
    // sends it on, and `answered` resolves with the cloud's answer to it.
    hold(method, pathPart) {
      let release;
      const rule = {
        kind: 'hold',
        matches: matcher(method, pathPart),
        released: new Promise((resolve) => (release = resolve)),
      };
      const arrived = new Promise((resolve) => (rule.arrived = resolve));
      const answered = new Promise((resolve) => (rule.answered = resolve));
      rules.push(rule);
      return { arrived, answered, release: () => release() };
    },
    // Lets the next matching call reach the cloud, then runs `afterCommit` and cuts the
    // connection, so the answer is lost.
    cutAfterCommit(method, pathPart, afterCommit) {
      rules.push({ kind: 'cut', matches: matcher(method, pathPart), afterCommit });
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
