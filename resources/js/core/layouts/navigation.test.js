import { describe, expect, it } from 'vitest';
import { consoleBreadcrumb, isActivePath } from './navigation.js';

describe('active navigation entry', () => {
  it.each([
    ['/store/pos', '/store/pos', true],
    ['/Store/POS', '/store/pos', true],
    ['/store/pos/receipt', '/store/pos', true],
    ['/store/posx', '/store/pos', false],
    ['/stores/5', '/stores', true],
    ['/stores/5', '/', false],
    ['/', '/', true],
    ['/dashboard', '/', false],
  ])('%s against the entry %s is %s', (current, entry, expected) => {
    expect(isActivePath(current, entry)).toBe(expected);
  });
});

describe('console breadcrumb', () => {
  it.each([
    ['/', 'Dashboard'],
    ['/dashboard', 'Super Admin Portal'],
    ['/stores', 'Stores'],
    ['/stores/5', 'Super Admin Portal'],
    ['/logs', 'Audit Logs'],
  ])('%s reads %s', (path, label) => {
    expect(consoleBreadcrumb(path)).toBe(label);
  });
});
