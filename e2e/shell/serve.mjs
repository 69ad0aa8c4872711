// Starts vesk-serve alone on a free port: enough for tests of what the server itself answers.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { binDir, freePort } from '../support/stack.mjs';

// Nothing listens on port 9 here, so by default every /api call gets the offline answer.
const NO_CLOUD = 'http://127.0.0.1:9/api';

// Resolves once vesk-serve has printed the address it listens on; rejects if it ends first.
function listening(child, output) {
  return new Promise((resolve, reject) => {
    let printed = '';
    child.stdout.setEncoding('utf8').on('data', (text) => {
      printed += text;
      if (printed.includes('\n')) resolve();
    });
    child.once('error', reject);
    child.once('exit', (code) =>
      reject(new Error(`vesk-serve ended with status ${code}: ${output()}`)),
    );
  });
}

// { url, stderr(), stop() }: stderr() is everything vesk-serve wrote there so far, complete once
// stop() has resolved.
export async function startServe({ cloudApiUrl = NO_CLOUD } = {}) {
  const port = await freePort();
  const child = spawn(path.join(binDir, 'vesk-serve'), ['--port', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, VESK_CLOUD_API_URL: cloudApiUrl },
  });
  let stderr = '';
  child.stderr.setEncoding('utf8').on('data', (text) => (stderr += text));
  const closed = new Promise((resolve) => child.once('close', resolve));
  await listening(child, () => stderr);
  return {
    url: `http://127.0.0.1:${port}`,
    stderr: () => stderr,
    stop() {
      if (child.exitCode === null && !child.signalCode) child.kill('SIGTERM');
      return closed;
    },
  };
}
