import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ThemeProvider, useTheme } from './ThemeContext.jsx';

function renderTheme() {
  const ref = { current: null };
  function Probe() {
    ref.current = useTheme();
    return null;
  }
  render(
    <ThemeProvider>
      <Probe />
    </ThemeProvider>,
  );
  return ref;
}

afterEach(() => {
  delete window.veskDesktop;
  document.documentElement.removeAttribute('data-theme');
});

describe('theme', () => {
  it.each([
    [null, 'csharp'],
    ['web', 'web'],
    ['csharp', 'csharp'],
    ['tally', 'csharp'],
    ['neon', 'neon'],
  ])('a stored %s starts as %s and marks the root element', (stored, expected) => {
    if (stored !== null) localStorage.setItem('vesk_theme', stored);
    const theme = renderTheme();
    expect(theme.current.theme).toBe(expected);
    expect(document.documentElement.getAttribute('data-theme')).toBe(expected);
  });

  it.each([
    ['web', 'web'],
    ['csharp', 'csharp'],
    ['tally', 'web'],
    ['neon', 'web'],
    [undefined, 'web'],
  ])('setTheme(%s) leaves the theme %s', (id, expected) => {
    localStorage.setItem('vesk_theme', 'web');
    const theme = renderTheme();
    act(() => theme.current.setTheme(id));
    expect(theme.current.theme).toBe(expected);
    expect(localStorage.getItem('vesk_theme')).toBe(expected);
  });

  it('tells the desktop host the theme at start and on every change', () => {
    window.veskDesktop = { notifyThemeChange: vi.fn() };
    const theme = renderTheme();
    act(() => theme.current.setTheme('web'));
    expect(window.veskDesktop.notifyThemeChange.mock.calls).toEqual([['csharp'], ['web']]);
    expect(document.documentElement.getAttribute('data-theme')).toBe('web');
  });
});
