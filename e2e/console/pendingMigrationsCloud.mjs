// A vesk-cloud started with its migrations left pending (the option that skips applying them at
// start), with vesk-serve relaying to it, for the migration run of the console.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServe } from '../shell/serve.mjs';
import { binDir, freePort, waitForHttp } from '../support/stack.mjs';

export const SKIP_MIGRATIONS_OPTION = '--no-migrate';

function stop(child) {
  if (child.exitCode !== null || child.signalCode) return Promise.resolve();
  return new Promise((resolve) => {
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

async function runCloud(args, env) {
  const child = spawn(path.join(binDir, 'vesk-cloud'), args, {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  child.output = () => stderr;
  return child;
}

// {serveUrl, cloudUrl, admin, close()}
export async function startCloudWithPendingMigrations() {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'vesk-e2e-migrate-'));
  const port = await freePort();
  const admin = { email: 'admin@vesk.test', password: 'admin-pass-123' };
  const env = { VESK_ADMIN_EMAIL: admin.email, VESK_ADMIN_PASSWORD: admin.password };
  const cloudUrl = `http://127.0.0.1:${port}/api`;
  const cloud = await runCloud(
    [
      '--listen',
      `127.0.0.1:${port}`,
      '--db',
      path.join(dataDir, 'cloud.db'),
      SKIP_MIGRATIONS_OPTION,
    ],
    env,
  );
  try {
    await waitForHttp(`${cloudUrl}/v1/auth/me`);
  } catch (error) {
    await stop(cloud);
    throw new Error(`vesk-cloud did not start: ${cloud.output()}`, { cause: error });
  }
  const serve = await startServe({ cloudApiUrl: cloudUrl });
  return {
    serveUrl: serve.url,
    cloudUrl,
    admin,
    async close() {
      await Promise.all([stop(cloud), serve.stop()]);
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
