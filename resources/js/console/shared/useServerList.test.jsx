// The console list hook over the real API client; only the network is faked.
import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { fakeCloud, held, NO_ANSWER, reply, sentTo } from '../testing/fakeCloud.js';
import { useServerList } from './useServerList.js';

const LIST = '/v1/superadmin/stores';
const rows = (...names) => names.map((name, i) => ({ id: i + 1, name }));

let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = await fakeCloud({ [`GET ${LIST}`]: () => ({ data: rows('A', 'B'), total: 2 }) });
});

const lastParams = () => sentTo(cloud, 'GET', LIST).at(-1).params;

async function mount(options = {}) {
  const hook = renderHook(() => useServerList({ endpoint: LIST, ...options }));
  await waitFor(() => expect(hook.result.current.tableProps.loading).toBe(false));
  return hook.result;
}

async function act_(result, control, ...args) {
  await act(async () => result.current.tableProps[control](...args));
  await waitFor(() => expect(result.current.tableProps.loading).toBe(false));
}

describe('useServerList query', () => {
  it('asks for page 1 of 10 by created_at descending, without empty filters', async () => {
    const result = await mount();
    expect(lastParams()).toEqual({
      page: 1,
      per_page: 10,
      search: '',
      sort_by: 'created_at',
      sort_dir: 'desc',
    });
    expect(result.current.tableProps).toMatchObject({ data: rows('A', 'B'), total: 2 });
    await act_(result, 'onFilterChange', 'status', '');
    expect(lastParams()).not.toHaveProperty('status');
  });

  it.each([
    ['a filter', 'onFilterChange', ['status', 'Blocked'], { page: 1, status: 'Blocked' }],
    ['a search', 'onSearchChange', ['metro'], { page: 1, search: 'metro' }],
    ['the rows per page', 'onPerPageChange', [50], { page: 1, per_page: 50 }],
    ['the page', 'onPageChange', [4], { page: 4 }],
  ])('a change of %s asks again from the right page', async (_name, control, args, expected) => {
    const result = await mount();
    await act_(result, 'onPageChange', 3);
    await act_(result, control, ...args);
    expect(lastParams()).toMatchObject(expected);
  });

  it.each([
    [
      false,
      [
        ['name', 'asc'],
        ['name', 'desc'],
        ['email', 'asc'],
      ],
    ],
    [
      true,
      [
        ['name', 'asc'],
        ['name', 'desc'],
        ['email', 'asc'],
      ],
    ],
  ])('sorts by header clicks (flip always: %s)', async (flipAlways, expected) => {
    const result = await mount({ sortFlipsAlways: flipAlways });
    const seen = [];
    for (const key of ['name', 'name', 'email']) {
      await act_(result, 'onSortChange', key);
      seen.push([lastParams().sort_by, lastParams().sort_dir]);
    }
    expect(seen).toEqual(expected);
  });

  it('with flip always, another column keeps flipping the current direction', async () => {
    const result = await mount({ sortFlipsAlways: true, sortBy: 'created_at', sortDir: 'asc' });
    await act_(result, 'onSortChange', 'amount');
    expect(lastParams()).toMatchObject({ sort_by: 'amount', sort_dir: 'desc' });
  });

  it('clears the selection whenever the rows asked for change', async () => {
    const result = await mount({ selectable: true });
    act(() => result.current.tableProps.onSelectionChange([1, 2]));
    expect(result.current.selectedIds).toEqual([1, 2]);
    await act_(result, 'onSearchChange', 'x');
    expect(result.current.selectedIds).toEqual([]);
  });
});

describe('useServerList answers', () => {
  it('shows only the answer of the latest request', async () => {
    const slow = held();
    const result = await mount();
    cloud.routes[`GET ${LIST}`] = ({ params }) =>
      params.search === 'a' ? slow.promise : { data: rows('Asha'), total: 1 };
    await act(async () => result.current.tableProps.onSearchChange('a'));
    await act_(result, 'onSearchChange', 'as');
    await act(async () => slow.release({ data: rows('A', 'B', 'C'), total: 3 }));
    expect(result.current.tableProps).toMatchObject({
      data: rows('Asha'),
      total: 1,
      loading: false,
    });
  });

  it.each([
    [
      'a refusal',
      reply(403, { message: 'Only the platform operator may see this.' }),
      'Only the platform operator may see this.',
    ],
    ['a server error', reply(500, { message: 'Database locked' }), 'Database locked'],
    ['no answer', NO_ANSWER, 'Cloud server unreachable (offline).'],
  ])('keeps the rows after %s and says so in one line', async (_name, answer, reason) => {
    const result = await mount();
    cloud.routes[`GET ${LIST}`] = () => answer;
    await act_(result, 'onPageChange', 2);
    expect(result.current.tableProps.data).toEqual(rows('A', 'B'));
    expect(result.current.tableProps.loadError).toContain(reason);

    cloud.routes[`GET ${LIST}`] = () => ({ data: rows('C'), total: 11 });
    await act(async () => result.current.reload());
    await waitFor(() => expect(result.current.tableProps.loadError).toBeNull());
  });

  it('counts the local engine answer as no answer from the cloud', async () => {
    useFreshDatabase();
    const result = await mount();
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    await act(async () => result.current.reload());
    // The local engine loads with its first request.
    await waitFor(() => expect(result.current.tableProps.loadError).not.toBeNull(), {
      timeout: 10000,
    });
    expect(result.current.tableProps.data).toEqual(rows('A', 'B'));
  });

  it('moves to the new last page when the rows of the page shown are gone', async () => {
    const result = await mount();
    await act_(result, 'onPageChange', 3);
    cloud.routes[`GET ${LIST}`] = ({ params }) =>
      params.page === 3 ? { data: [], total: 20 } : { data: rows('K'), total: 20 };
    await act(async () => result.current.reload());
    await waitFor(() => expect(result.current.tableProps.currentPage).toBe(2));
    await waitFor(() => expect(result.current.tableProps.data).toEqual(rows('K')));
  });
});
