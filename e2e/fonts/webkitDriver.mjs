// WebKitGTK, the engine of the desktop window, driven over the WebDriver protocol: Debian's
// WebKitWebDriver (package webkit2gtk-driver) starts MiniBrowser in automation mode. Needs a
// display (the tests run under xvfb-run).
import { spawn } from 'node:child_process';
import { freePort, waitForHttp } from '../support/stack.mjs';

const DRIVER = process.env.VESK_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER =
  process.env.VESK_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The key WebDriver gives the id of an element it found.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

async function call(url, method, body) {
  const res = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await res.json();
  if (!res.ok) throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

// { navigate, windowSize, run, find, elementScreenshot, close }
export async function startWebKit() {
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let driverErrors = '';
  driver.stderr.on('data', (d) => (driverErrors += d));
  const base = `http://127.0.0.1:${port}`;
  await waitForHttp(`${base}/status`);
  let session;
  try {
    ({ sessionId: session } = await call(`${base}/session`, 'POST', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
        },
      },
    }));
  } catch (error) {
    driver.kill('SIGTERM');
    throw new Error(`${error.message}\n${driverErrors}`, { cause: error });
  }
  const url = (path) => `${base}/session/${session}${path}`;
  return {
    navigate: (address) => call(url('/url'), 'POST', { url: address }),
    windowSize: (width, height) => call(url('/window/rect'), 'POST', { width, height }),
    // Runs an async function body in the page; it ends by calling arguments[0] with its result.
    run: (script, args = []) => call(url('/execute/async'), 'POST', { script, args }),
    async find(selector) {
      const found = await call(url('/element'), 'POST', { using: 'css selector', value: selector });
      return found[ELEMENT_KEY];
    },
    async elementScreenshot(element) {
      return Buffer.from(await call(url(`/element/${element}/screenshot`), 'GET'), 'base64');
    },
    async close() {
      await call(url(''), 'DELETE').catch(() => {});
      await new Promise((resolve) => {
        if (driver.exitCode !== null || driver.signalCode) return resolve();
        driver.once('exit', resolve);
        driver.kill('SIGTERM');
      });
    },
  };
}
