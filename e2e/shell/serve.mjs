// Starts vesk-serve alone on a free port: enough for tests of what the server itself answers.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { binDir, freePort, waitForHttp } from '../support/stack.mjs';

export async function startServe() {
  const port = await freePort();
  const child = spawn(path.join(binDir, 'vesk-serve'), ['--port', String(port)], {
    stdio: ['ignore', 'ignore', 'inherit'],
    // No cloud is needed: /api answers the offline answer.
    env: { ...process.env, VESK_CLOUD_API_URL: 'http://127.0.0.1:9/api' },
  });
  const url = `http://127.0.0.1:${port}`;
  await waitForHttp(`${url}/login`);
  return {
    url,
    stop() {
      if (child.exitCode !== null || child.signalCode) return Promise.resolve();
      return new Promise((resolve) => {
        child.once('exit', resolve);
        child.kill('SIGTERM');
      });
    },
  };
}
