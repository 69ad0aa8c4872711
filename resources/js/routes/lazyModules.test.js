import { describe, expect, it, vi } from 'vitest';
import {
  holdBackgroundPreload,
  lazyDefault,
  preloadAfterLoad,
  preloadInBackground,
  preloadLazyModules,
} from './lazyModules.js';

describe('background loading of lazy modules', () => {
  it('fetches every registered module and swallows a failed fetch', async () => {
    const loaded = vi.fn(() => Promise.resolve({ default: () => null }));
    const failed = vi.fn(() => Promise.reject(new Error('offline')));
    const library = vi.fn(() => Promise.resolve({}));
    lazyDefault(loaded);
    lazyDefault(failed);
    preloadInBackground(library);
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    preloadLazyModules();
    await new Promise((resolve) => setTimeout(resolve, 0));
    process.off('unhandledRejection', unhandled);
    expect(loaded).toHaveBeenCalledOnce();
    expect(failed).toHaveBeenCalledOnce();
    expect(library).toHaveBeenCalledOnce();
    expect(unhandled).not.toHaveBeenCalled();
  });

  it('starts the background fetch only once the held work is done, failed or not', async () => {
    vi.useFakeTimers();
    try {
      const library = vi.fn(() => Promise.resolve({}));
      preloadInBackground(library);
      let finish;
      holdBackgroundPreload(Promise.reject(new Error('no network')));
      holdBackgroundPreload(
        new Promise((resolve) => {
          finish = resolve;
        }),
      );
      preloadAfterLoad();
      await vi.advanceTimersByTimeAsync(5000);
      expect(library).not.toHaveBeenCalled();
      finish();
      await vi.advanceTimersByTimeAsync(5000);
      expect(library).toHaveBeenCalledOnce();
    } finally {
      vi.useRealTimers();
    }
  });
});
