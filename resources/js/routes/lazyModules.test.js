import { describe, expect, it, vi } from 'vitest';
import { lazyDefault, preloadInBackground, preloadLazyModules } from './lazyModules.js';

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
});
