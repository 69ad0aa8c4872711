// The ports a test process hands to the programs it starts: the system offers a port it just
// gave out again now and then, so among a few thousand asked for in a row some would repeat.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { freePort } from './stack.mjs';

describe('free ports', () => {
  it('never hands out the same port twice', async () => {
    const seen = new Set();
    for (let i = 0; i < 3000; i += 1) {
      const port = await freePort();
      assert.ok(!seen.has(port), `port ${port} handed out again after ${i} others`);
      seen.add(port);
    }
  });
});
