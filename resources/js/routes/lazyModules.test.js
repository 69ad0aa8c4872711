import { Suspense, createElement } from 'react';
import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import {
  FIRST_SCREEN_WAIT_MS,
  lazyDefault,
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
    await preloadLazyModules();
    process.off('unhandledRejection', unhandled);
    expect(loaded).toHaveBeenCalledOnce();
    expect(failed).toHaveBeenCalledOnce();
    expect(library).toHaveBeenCalledOnce();
    expect(unhandled).not.toHaveBeenCalled();
  });

  // A suspended first render shows the fallback, and React then holds the page back for up to
  // 300 ms; a module fetched beforehand must render at once.
  it('renders a module fetched beforehand without suspending', async () => {
    const Page = lazyDefault(() => Promise.resolve({ default: () => 'the page' }));
    await Page.preload();
    render(createElement(Suspense, { fallback: 'waiting' }, createElement(Page)));
    expect(screen.getByText('the page')).toBeTruthy();
    expect(screen.queryByText('waiting')).toBeNull();
  });

  it('fetches one module at a time, each after its turn', async () => {
    vi.resetModules();
    const fresh = await import('./lazyModules.js');
    let finishFirst;
    const first = vi.fn(
      () =>
        new Promise((resolve) => {
          finishFirst = resolve;
        }),
    );
    const second = vi.fn(() => Promise.resolve({}));
    fresh.preloadInBackground(first);
    fresh.preloadInBackground(second);
    const turn = vi.fn(() => Promise.resolve());
    const done = fresh.preloadLazyModules(turn);
    await vi.waitFor(() => expect(first).toHaveBeenCalled());
    expect(second).not.toHaveBeenCalled();
    finishFirst({});
    await done;
    expect(second).toHaveBeenCalledOnce();
    expect(turn).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['once the first screen is shown', true, 0],
    ['after the longest wait when no first screen is reported', false, FIRST_SCREEN_WAIT_MS],
  ])('starts the background fetch %s', async (_, reported, wait) => {
    vi.useFakeTimers();
    vi.resetModules();
    try {
      const lazyModules = await import('./lazyModules.js');
      const { firstScreenShown } = await import('../core/firstScreen.js');
      const library = vi.fn(() => Promise.resolve({}));
      lazyModules.preloadInBackground(library);
      lazyModules.preloadAfterLoad();
      await vi.advanceTimersByTimeAsync(1000);
      expect(library).not.toHaveBeenCalled();
      if (reported) firstScreenShown();
      await vi.advanceTimersByTimeAsync(wait + 1000);
      expect(library).toHaveBeenCalledOnce();
    } finally {
      vi.useRealTimers();
    }
  });
});
