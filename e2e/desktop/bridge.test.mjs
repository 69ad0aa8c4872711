// The bridge script and the window.ipc channel script in a real Chromium page.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { launchBrowser } from '../support/browser.mjs';
import { BridgePage } from './bridge-page.mjs';

let browser;
let context;
before(async () => {
  browser = await launchBrowser();
  context = await browser.newContext();
});
after(() => browser?.close());

describe('bridge script', () => {
  it('marks the page as a desktop page with the default API base', async () => {
    const page = await BridgePage.open(context);
    const globals = await page.evaluate(() => ({
      ready: window.__veskBridgeReady,
      desktop: window.isVeskDesktop,
      titlebar: window.veskNativeTitlebar,
      cloud: window.veskDefaultCloudUrl,
      methods: Object.keys(window.veskDesktop).sort(),
    }));
    assert.deepEqual(globals, {
      ready: true,
      desktop: true,
      titlebar: true,
      cloud: '/api',
      methods: [
        'autostart',
        'close',
        'drag',
        'minimize',
        'notifyThemeChange',
        'print',
        'toggleMaximize',
      ],
    });
    await page.page.close();
  });

  it('posts one IpcMessage per window control, with falsy payloads as null', async () => {
    const page = await BridgePage.open(context);
    await page.evaluate(() => {
      const d = window.veskDesktop;
      d.minimize();
      d.toggleMaximize();
      d.drag();
      d.close();
      d.notifyThemeChange('web');
      d.notifyThemeChange('');
      d.notifyThemeChange(0);
      d.notifyThemeChange();
      d.print({ format: 'thermal', width_mm: 80, height_mm: 143, dialog: true });
      d.print();
    });
    assert.deepEqual(await page.takePosts(), [
      { action: 'minimize', payload: null },
      { action: 'toggleMaximize', payload: null },
      { action: 'drag', payload: null },
      { action: 'close', payload: null },
      { action: 'notifyThemeChange', payload: 'web' },
      { action: 'notifyThemeChange', payload: null },
      { action: 'notifyThemeChange', payload: null },
      { action: 'notifyThemeChange', payload: null },
      {
        action: 'print',
        payload: { format: 'thermal', width_mm: 80, height_mm: 143, dialog: true },
      },
      { action: 'print', payload: null },
    ]);
    await page.page.close();
  });

  it('settles each request to the host with the answer of its own id', async () => {
    const page = await BridgePage.open(context);
    const answers = await page.evaluate(() => {
      const d = window.veskDesktop;
      const asked = [d.autostart(), d.autostart(true), d.autostart('yes')];
      const answer = (detail) =>
        window.dispatchEvent(new CustomEvent('vesk-host-message', { detail }));
      // Out of order, with answers the bridge must pass over.
      answer(JSON.stringify({ id: 2, payload: { enabled: true } }));
      answer('not JSON');
      answer(JSON.stringify({ id: 99, payload: { enabled: false } }));
      answer(JSON.stringify(null));
      answer(JSON.stringify({ id: 1, payload: { enabled: false } }));
      answer(JSON.stringify({ id: 3, payload: { enabled: true, error: 'Could not write' } }));
      answer(JSON.stringify({ id: 1, payload: { enabled: true } })); // already settled
      return Promise.all(asked);
    });
    assert.deepEqual(answers, [
      { enabled: false },
      { enabled: true },
      { enabled: true, error: 'Could not write' },
    ]);
    // Anything but a boolean only asks.
    assert.deepEqual(await page.takePosts(), [
      { action: 'autostart', payload: { id: 1 } },
      { action: 'autostart', payload: { id: 2, enabled: true } },
      { action: 'autostart', payload: { id: 3 } },
    ]);
    await page.page.close();
  });

  it('reports pathname changes from pushState, replaceState and popstate only', async () => {
    const page = await BridgePage.open(context);
    const steps = [
      { name: 'initial path is not posted', run: () => {}, posts: [] },
      {
        name: 'same path, other query',
        run: () => history.pushState({}, '', '/login?next=1'),
        posts: [],
      },
      { name: 'hash only', run: () => history.pushState({}, '', '/login#help'), posts: [] },
      {
        name: 'another path',
        run: () => history.pushState({ a: 1 }, '', '/store/pos?tab=2'),
        posts: ['/store/pos'],
      },
      {
        name: 'replaceState to another path',
        run: () => history.replaceState({}, '', '/store/sales'),
        posts: ['/store/sales'],
      },
      {
        name: 'replaceState to the same path',
        run: () => history.replaceState({}, '', '/store/sales'),
        posts: [],
      },
      {
        name: 'back button',
        run: () =>
          new Promise((resolve) => {
            window.addEventListener('popstate', () => setTimeout(resolve), { once: true });
            history.back();
          }),
        posts: ['/login'],
      },
    ];
    for (const step of steps) {
      await page.evaluate(step.run);
      const posts = await page.takePosts();
      assert.deepEqual(
        posts,
        step.posts.map((path) => ({ action: 'routeChanged', payload: path })),
        step.name,
      );
    }
    await page.page.close();
  });

  it('keeps the wrapped history functions transparent', async () => {
    const page = await BridgePage.open(context);
    const seen = await page.evaluate(() => {
      const result = history.pushState({ n: 7 }, '', '/store/catalogue');
      return { result, state: history.state, path: location.pathname };
    });
    assert.deepEqual(seen, { result: undefined, state: { n: 7 }, path: '/store/catalogue' });
    await page.page.close();
  });

  it('installs its hooks once when injected twice into one document', async () => {
    const page = await BridgePage.open(context);
    await page.injectBridgeAgain();
    await page.evaluate(() => {
      history.pushState({}, '', '/store/pos');
      window.veskDesktop.minimize();
    });
    assert.deepEqual(await page.takePosts(), [
      { action: 'routeChanged', payload: '/store/pos' },
      { action: 'minimize', payload: null },
    ]);
    await page.page.close();
  });

  it('never throws outside the desktop host or when the channel fails', async () => {
    const page = await BridgePage.open(context, { prelude: 'none' });
    const outcomes = await page.evaluate(() => {
      const callAll = () => {
        const d = window.veskDesktop;
        d.minimize();
        d.toggleMaximize();
        d.close();
        d.drag();
        d.notifyThemeChange('web');
        const cyclic = {};
        cyclic.self = cyclic;
        d.notifyThemeChange(cyclic);
        d.print(cyclic);
        history.pushState({}, '', `/p${Math.random()}`);
      };
      const outcome = (setup) => {
        setup();
        try {
          callAll();
          return 'ok';
        } catch (error) {
          return String(error);
        }
      };
      return [
        outcome(() => {}),
        outcome(() => (window.ipc = { postMessage: 'not a function' })),
        outcome(
          () =>
            (window.ipc = {
              postMessage() {
                throw new Error('host gone');
              },
            }),
        ),
      ];
    });
    assert.deepEqual(outcomes, ['ok', 'ok', 'ok']);
    // A request no host can answer fails at once instead of waiting for ever.
    const unanswered = await page.evaluate(() =>
      window.veskDesktop.autostart(true).then(
        () => 'answered',
        (error) => error.message,
      ),
    );
    assert.equal(unanswered, 'The desktop host cannot be reached.');
    await page.page.close();
  });
});

describe('window.ipc channel script', () => {
  it('carries the bridge messages to the host handler', async () => {
    const page = await BridgePage.open(context, { prelude: 'webkit' });
    await page.evaluate(() => {
      window.veskDesktop.notifyThemeChange('csharp');
      history.pushState({}, '', '/store/pos');
    });
    assert.deepEqual(await page.takePosts(), [
      { action: 'notifyThemeChange', payload: 'csharp' },
      { action: 'routeChanged', payload: '/store/pos' },
    ]);
    await page.page.close();
  });

  it('cannot be replaced, redefined or redirected by page scripts', async () => {
    const page = await BridgePage.open(context, { prelude: 'webkit' });
    const report = await page.evaluate(() => {
      const original = window.ipc;
      const descriptor = Object.getOwnPropertyDescriptor(window, 'ipc');
      const attempts = [
        () => {
          window.ipc = { postMessage() {} };
        },
        () => Object.defineProperty(window, 'ipc', { value: {} }),
        () => {
          window.ipc.postMessage = () => {};
        },
        () => delete window.ipc,
      ].map((attempt) => {
        try {
          attempt();
          return 'no error';
        } catch {
          return 'rejected';
        }
      });
      EventTarget.prototype.dispatchEvent = () => true;
      window.CustomEvent = function () {};
      window.veskDesktop.minimize();
      return {
        writable: descriptor.writable,
        configurable: descriptor.configurable,
        frozen: Object.isFrozen(window.ipc),
        unchanged: window.ipc === original,
        attempts,
      };
    });
    assert.equal(report.writable, false);
    assert.equal(report.configurable, false);
    assert.equal(report.frozen, true);
    assert.equal(report.unchanged, true);
    assert.equal(report.attempts[1], 'rejected');
    assert.deepEqual(await page.takePosts(), [{ action: 'minimize', payload: null }]);
    await page.page.close();
  });
});
