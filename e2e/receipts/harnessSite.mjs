// The receipt print harness built into a temporary folder and served on a free loopback port;
// close() stops the server and removes the folder with everything written to it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveFolder } from './staticServer.mjs';

const repoRoot = path.resolve(import.meta.dirname, '../..');

// { url, dir (a scratch folder for the test's files), close() }
export async function buildHarness() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'receipts-print-'));
  try {
    const site = path.join(dir, 'site');
    execFileSync(
      'npx',
      ['vite', 'build', '--config', 'e2e/receipts/vite.config.mjs', '--outDir', site],
      { cwd: repoRoot, stdio: 'ignore' },
    );
    const server = await serveFolder(site);
    return {
      url: server.url,
      dir,
      async close() {
        await server.close();
        rmSync(dir, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(dir, { recursive: true, force: true });
    throw error;
  }
}
