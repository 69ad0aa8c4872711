import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildFacts, releaseVersion } from './buildFacts.js';

afterEach(() => vi.unstubAllEnvs());

describe('release version', () => {
  it.each([
    [{ version: '2.4.2', platform: 'Linux' }, 'v2.4.2 (Linux Build)'],
    [{ version: '3.0.0', platform: 'Windows' }, 'v3.0.0 (Windows Build)'],
    [{ version: '2.4.2', platform: '' }, 'v2.4.2'],
    [{ version: '', platform: '' }, 'Development Build'],
  ])('%j reads %s', (facts, shown) => {
    expect(releaseVersion(facts)).toBe(shown);
  });

  it('comes from the variables the native build sets', () => {
    vi.stubEnv('VITE_VESK_VERSION', '9.8.7');
    vi.stubEnv('VITE_VESK_PLATFORM', 'Linux');
    expect(buildFacts()).toEqual({ version: '9.8.7', platform: 'Linux' });
  });
});
