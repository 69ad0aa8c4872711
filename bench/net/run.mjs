// The program over a simulated shop line, in one run on one stack (stack.mjs: vesk-cloud over
// HTTPS with a test CA, the line simulator, vesk-serve relaying through it): the relay's figures
// (relay.mjs) and the counter's (counter.mjs), each against its target.
//
// Usage: node bench/net/run.mjs [--bin DIR] [--rtt-ms 40] [--mbit 20] [--products 100000]
//                               [--calls 200] [--writes 1000]
//   DIR holds vesk-serve and vesk-cloud (default out/), so a build from before a change can be
//   measured the same way.
import os from 'node:os';
import { parseArgs } from 'node:util';
import { measureCounter } from './counter.mjs';
import { measureRelay } from './relay.mjs';
import { startNetStack } from './stack.mjs';

const { values: options } = parseArgs({
  options: {
    bin: { type: 'string' },
    'rtt-ms': { type: 'string' },
    mbit: { type: 'string' },
    products: { type: 'string', default: '100000' },
    calls: { type: 'string', default: '200' },
    writes: { type: 'string', default: '1000' },
  },
});

const products = Number(options.products);
const stack = await startNetStack({
  bin: options.bin,
  seedDemo: products,
  rttMs: Number(options['rtt-ms']) || undefined,
  mbit: Number(options.mbit) || undefined,
});
try {
  const { rttMs, mbit } = stack.profile;
  const [load] = os.loadavg();
  console.log(
    `over a simulated line: ${rttMs} ms round trip, ${mbit} Mbit/s, cloud over HTTPS; ` +
      `${products.toLocaleString('en')} products; ${os.cpus().length} cores, load ${load.toFixed(1)} at the start`,
  );
  await measureRelay(stack, { calls: Number(options.calls), writes: Number(options.writes) });
  await measureCounter(stack);
} finally {
  stack.direct.close();
  await stack.close();
}
