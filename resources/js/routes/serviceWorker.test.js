import { describe, expect, it, vi } from 'vitest';
import { registerServiceWorker } from './serviceWorker.js';

function fakeWindow({ readyState = 'loading', register, withServiceWorker = true } = {}) {
  const listeners = {};
  return {
    document: { readyState },
    navigator: withServiceWorker ? { serviceWorker: { register } } : {},
    addEventListener: (type, listener) => (listeners[type] = listener),
    fire: (type) => listeners[type]?.(),
  };
}

describe('registerServiceWorker', () => {
  it('registers /sw.js only once the page has loaded', () => {
    const register = vi.fn(() => Promise.resolve());
    const win = fakeWindow({ register });
    registerServiceWorker(win);
    expect(register).not.toHaveBeenCalled();
    win.fire('load');
    expect(register).toHaveBeenCalledWith('/sw.js');
  });

  it('registers at once when the load event has already fired', () => {
    const register = vi.fn(() => Promise.resolve());
    registerServiceWorker(fakeWindow({ readyState: 'complete', register }));
    expect(register).toHaveBeenCalledOnce();
  });

  it('only warns when the registration is refused', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const refusal = new Error('insecure origin');
    registerServiceWorker(
      fakeWindow({ readyState: 'complete', register: () => Promise.reject(refusal) }),
    );
    await vi.waitFor(() =>
      expect(warn).toHaveBeenCalledWith('SW registration skipped or failed:', refusal),
    );
  });

  it('does nothing in a browser without service workers', () => {
    const win = fakeWindow({ withServiceWorker: false });
    expect(() => registerServiceWorker(win)).not.toThrow();
  });
});
