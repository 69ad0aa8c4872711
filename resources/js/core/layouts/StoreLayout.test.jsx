import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../api/apiClient.js';
import * as deviceStore from '../offline/offlineStore.js';
import { useFreshDatabase } from '../offline/testing/freshDatabase.js';
import { AuthProvider } from '../session/AuthContext.jsx';
import { SyncProvider } from '../sync/SyncContext.jsx';
import { ThemeProvider } from '../theme/ThemeContext.jsx';
import ConsoleLayout from './ConsoleLayout.jsx';
import StoreLayout from './StoreLayout.jsx';
import { signOutQuestion } from './useSignOut.js';

vi.mock('../api/apiClient.js', () => ({
  default: { get: vi.fn(), post: vi.fn(), request: vi.fn() },
}));

// The first render loads every icon module; on a busy machine that alone takes seconds.
vi.setConfig({ testTimeout: 20000 });

const cloudUser = { id: 7, name: 'Asha', email: 'asha@metromart.test', rank: 'Admin', store_id: 3 };
const offlineUser = { id: 1, name: 'Offline Store Operator', rank: 'Vendor', isOfflineMode: true };

const HOUR_MS = 3600000;

// Sales waiting on this terminal, made by the signed-in session `hoursAgo` hours ago.
async function queueSales(ids, { hoursAgo = 1, ...extra } = {}) {
  for (const id of ids) {
    const created_at = new Date(Date.now() - hoursAgo * HOUR_MS).toISOString();
    await deviceStore.saveOfflineOrder({ offline_id: id, amount: 25, created_at, ...extra });
  }
}

function Page() {
  const { pathname } = useLocation();
  return <p data-testid="page">{pathname}</p>;
}

function signInAs(user) {
  localStorage.setItem('auth_token', user.isOfflineMode ? 'offline_local' : 'tok');
  localStorage.setItem('auth_user', JSON.stringify(user));
  localStorage.setItem('auth_store', JSON.stringify({ id: 3, name: 'Metro Mart', currency: '৳' }));
}

async function renderWorkspace({
  user = cloudUser,
  path = '/store/pos',
  pending = [],
  layout = 'store',
  page = <Page />,
} = {}) {
  signInAs(user);
  await queueSales(pending);
  const Layout = layout === 'store' ? StoreLayout : ConsoleLayout;
  render(
    <MemoryRouter initialEntries={[path]}>
      <AuthProvider>
        <ThemeProvider>
          <SyncProvider client={apiClient} store={deviceStore}>
            <Routes>
              <Route path="/login" element={<p data-testid="page">/login</p>} />
              <Route path="*" element={<Layout>{page}</Layout>} />
            </Routes>
          </SyncProvider>
        </ThemeProvider>
      </AuthProvider>
    </MemoryRouter>,
  );
  await act(async () => {});
}

beforeEach(() => {
  useFreshDatabase();
  vi.mocked(apiClient.get).mockResolvedValue({ data: {} });
  vi.mocked(apiClient.post).mockResolvedValue({ data: {} });
  // A run started by the controls finds no cloud and ends, leaving the queue as it is.
  vi.mocked(apiClient.request).mockRejectedValue(new Error('No cloud in this test'));
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
});

afterEach(() => {
  for (const key of ['veskDesktop', 'isVeskDesktop', 'veskNativeTitlebar']) delete window[key];
});

describe('store layout switch', () => {
  it('opens in the desktop-software layout and switches to the web layout without leaving the page', async () => {
    const user = userEvent.setup();
    await renderWorkspace({ path: '/store/sales' });
    expect(screen.getByRole('menubar')).toBeInTheDocument();
    expect(screen.getByText('STATUS: READY')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Themes' }));
    await user.click(screen.getByRole('menuitem', { name: 'Modern Web Theme' }));

    expect(screen.queryByRole('menubar')).toBeNull();
    expect(screen.getByRole('navigation', { name: 'Store navigation' })).toBeInTheDocument();
    expect(screen.getByTestId('page')).toHaveTextContent('/store/sales');
    expect(localStorage.getItem('vesk_theme')).toBe('web');
    expect(screen.getByRole('link', { name: 'Sales & Invoices' })).toHaveAttribute(
      'aria-current',
      'page',
    );
  });

  it('keeps the page and its state when the theme changes', async () => {
    function Tally() {
      const [count, setCount] = useState(0);
      return <button onClick={() => setCount((c) => c + 1)}>{`Items ${count}`}</button>;
    }
    const user = userEvent.setup();
    await renderWorkspace({ page: <Tally /> });
    await user.click(screen.getByRole('button', { name: 'Items 0' }));
    await user.click(screen.getByRole('button', { name: 'Themes' }));
    await user.click(screen.getByRole('menuitem', { name: 'Modern Web Theme' }));
    expect(screen.getByRole('navigation', { name: 'Store navigation' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Items 1' }));
    expect(screen.getByRole('button', { name: 'Items 2' })).toBeInTheDocument();
  });

  it('switches back through the theme picker, where the upcoming theme does nothing', async () => {
    localStorage.setItem('vesk_theme', 'web');
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(screen.getByTitle('Switch Layout Theme'));
    const list = screen.getByRole('listbox', { name: 'Select Application Theme' });
    await user.click(within(list).getByText('Tally Prime Theme'));
    expect(localStorage.getItem('vesk_theme')).toBe('web');
    await user.click(within(list).getByText('Desktop Software'));
    expect(screen.getByRole('menubar')).toBeInTheDocument();
    expect(localStorage.getItem('vesk_theme')).toBe('csharp');
  });
});

describe('web store header', () => {
  beforeEach(() => localStorage.setItem('vesk_theme', 'web'));

  it.each([
    ['a cloud user with nothing waiting', cloudUser, [], 'Online', null],
    [
      'a cloud user with two orders waiting',
      cloudUser,
      ['OFF-1', 'OFF-2'],
      'Online',
      'Sync (2 waiting)',
    ],
    [
      'the offline operator with orders waiting',
      offlineUser,
      ['OFF-1'],
      'Total Offline (Local Engine)',
      null,
    ],
  ])('for %s', async (_case, user, pending, badge, syncText) => {
    await renderWorkspace({ user, pending });
    expect(screen.getByText(badge)).toBeInTheDocument();
    if (syncText)
      expect(await screen.findByTitle('Sync offline orders to cloud')).toHaveTextContent(syncText);
    else expect(screen.queryByTitle('Sync offline orders to cloud')).toBeNull();
    expect(screen.getByText('Currency: ৳')).toBeInTheDocument();
  });

  it('shows the red offline badge and disables Sync while the browser is offline', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    await renderWorkspace({ pending: ['OFF-1'] });
    expect(screen.getByText('Offline Mode')).toBeInTheDocument();
    expect(await screen.findByTitle('Sync offline orders to cloud')).toBeDisabled();
  });

  it('signs out to the sign-in page', async () => {
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(screen.getByRole('button', { name: 'Sign Out' }));
    await waitFor(() => expect(screen.getByTestId('page')).toHaveTextContent('/login'));
    expect(localStorage.getItem('auth_token')).toBeNull();
  });

  it.each([
    [false, true],
    [true, false],
  ])(
    'on the desktop with veskNativeTitlebar=%s draws its own title strip: %s',
    async (nativeTitlebar, drawn) => {
      window.isVeskDesktop = true;
      if (nativeTitlebar) window.veskNativeTitlebar = true;
      await renderWorkspace();
      const strip = screen.queryByTestId('desktop-titlebar');
      if (!drawn) return expect(strip).toBeNull();
      expect(strip).toHaveTextContent('Vesk Suite — [Metro Mart]');
    },
  );
});

function PageWithField() {
  return (
    <>
      <Page />
      <input aria-label="Note" />
    </>
  );
}

describe.each(['web', 'csharp'])('workspace keys in the %s layout', (theme) => {
  beforeEach(() => localStorage.setItem('vesk_theme', theme));

  it.each([
    ['F3 opens the counter', { key: 'F3' }, 'page', '/store/pos'],
    ['F3 acts while typing', { key: 'F3' }, 'field', '/store/pos'],
    ['Ctrl+S opens the sales register', { key: 's', ctrlKey: true }, 'page', '/store/sales'],
    ['Ctrl+Shift+S is not Ctrl+S', { key: 'S', ctrlKey: true, shiftKey: true }, 'page', null],
    ['Cmd+S on a Mac keyboard', { key: 's', metaKey: true }, 'page', '/store/sales'],
    ['Ctrl+, opens the settings', { key: ',', ctrlKey: true }, 'page', '/store/settings'],
    ['Ctrl+S is left to a text field', { key: 's', ctrlKey: true }, 'field', null],
    ['Ctrl+, is left to a text field', { key: ',', ctrlKey: true }, 'field', null],
    ['a plain S does nothing', { key: 's' }, 'page', null],
  ])('%s', async (_case, keys, where, destination) => {
    await renderWorkspace({ path: '/store/dashboard', page: <PageWithField /> });
    const target = where === 'field' ? screen.getByLabelText('Note') : document.body;
    target.focus();
    const notPrevented = fireEvent.keyDown(target, keys);
    expect(notPrevented).toBe(destination === null);
    expect(screen.getByTestId('page')).toHaveTextContent(destination ?? '/store/dashboard');
  });

  it('F5 runs a synchronisation instead of reloading the page, also from a text field', async () => {
    await renderWorkspace({
      path: '/store/dashboard',
      pending: ['OFF-1'],
      page: <PageWithField />,
    });
    vi.mocked(apiClient.request).mockClear();
    const field = screen.getByLabelText('Note');
    field.focus();
    let notPrevented;
    await act(async () => {
      notPrevented = fireEvent.keyDown(field, { key: 'F5' });
    });
    expect(notPrevented).toBe(false);
    await waitFor(() =>
      expect(apiClient.request).toHaveBeenCalledWith(
        expect.objectContaining({ url: '/v1/vendor/pos/sync-offline' }),
      ),
    );
    expect(screen.getByTestId('page')).toHaveTextContent('/store/dashboard');
  });
});

describe('desktop-software layout', () => {
  it('counts pending work in the status bar and on the Sync button', async () => {
    await renderWorkspace({ pending: ['OFF-1', 'OFF-2', 'OFF-3'] });
    expect(await screen.findByText('3 Pending Sync')).toBeInTheDocument();
    expect(screen.getByTitle('Force Sync Offline Orders')).toHaveTextContent('Sync (3 waiting)');
    expect(screen.getByText('ONLINE (Cloud Connected)')).toBeInTheDocument();
    expect(screen.getByText('USER: Asha [Admin]')).toBeInTheDocument();
  });

  it('keeps the offline operator off the sync controls', async () => {
    await renderWorkspace({ user: offlineUser, pending: ['OFF-1'] });
    expect(screen.queryByTitle('Force Sync Offline Orders')).toBeNull();
    expect(screen.queryByText(/Pending Sync/)).toBeNull();
    expect(screen.getByText('🛡️ TOTAL OFFLINE (Local Engine Active)')).toBeInTheDocument();
  });

  it('opens one menu at a time and runs the chosen item', async () => {
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(screen.getByRole('button', { name: 'File' }));
    await user.click(screen.getByRole('button', { name: 'Masters' }));
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    await user.click(screen.getByRole('menuitem', { name: 'Item Catalog Master' }));
    expect(screen.queryByRole('menu')).toBeNull();
    expect(screen.getByTestId('page')).toHaveTextContent('/store/products');
  });

  it('drives the host window on the desktop and drags only from empty bar space', async () => {
    window.veskDesktop = {
      minimize: vi.fn(),
      toggleMaximize: vi.fn(),
      close: vi.fn(),
      drag: vi.fn(),
      notifyThemeChange: vi.fn(),
    };
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(screen.getByTitle('Maximize'));
    expect(window.veskDesktop.toggleMaximize).toHaveBeenCalledTimes(1);
    expect(screen.getByTitle('Restore')).toBeInTheDocument();
    await user.click(screen.getByTitle('Close / Exit'));
    expect(window.veskDesktop.close).toHaveBeenCalledTimes(1);
    expect(window.veskDesktop.drag).not.toHaveBeenCalled();
    await user.pointer({ keys: '[MouseLeft]', target: screen.getByRole('menubar').parentElement });
    expect(window.veskDesktop.drag).toHaveBeenCalledTimes(1);
  });

  it('offers the kept install prompt until the user accepts it', async () => {
    const user = userEvent.setup();
    await renderWorkspace();
    expect(screen.queryByTitle('Install Vesk on your Computer')).toBeNull();

    const promptEvent = new Event('beforeinstallprompt', { cancelable: true });
    promptEvent.prompt = vi.fn();
    promptEvent.userChoice = Promise.resolve({ outcome: 'accepted' });
    act(() => window.dispatchEvent(promptEvent));
    expect(promptEvent.defaultPrevented).toBe(true);

    await user.click(screen.getByTitle('Install Vesk on your Computer'));
    expect(promptEvent.prompt).toHaveBeenCalledTimes(1);
    expect(screen.queryByTitle('Install Vesk on your Computer')).toBeNull();
  });

  it('signs out from the close button in a browser', async () => {
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(screen.getByTitle('Close / Exit'));
    await waitFor(() => expect(screen.getByTestId('page')).toHaveTextContent('/login'));
  });
});

describe('console layout', () => {
  it.each([
    ['/', 'Dashboard', 'Dashboard'],
    ['/dashboard', 'Super Admin Portal', null],
    ['/stores/5', 'Super Admin Portal', 'Stores'],
  ])('at %s the breadcrumb reads %s', async (path, crumb, active) => {
    await renderWorkspace({
      layout: 'console',
      path,
      user: { id: 1, name: 'Root', rank: 'Super Admin' },
    });
    expect(screen.getByRole('navigation', { name: 'Breadcrumb' })).toHaveTextContent(
      `Portal${crumb}`,
    );
    const current = screen.queryAllByRole('link', { current: 'page' });
    expect(current.map((a) => a.textContent)).toEqual(active ? [active] : []);
    expect(screen.getByRole('link', { name: 'Visit Website' })).toHaveAttribute('target', '_blank');
  });
});

describe('synchronisation controls', () => {
  const refusal = { status: 422, message: 'The sale does not add up.', at: '2026-12-16T08:00:00Z' };

  // One sale waiting (13 hours old), and two writes the cloud refused.
  async function queueWithRefusals() {
    signInAs(cloudUser);
    await queueSales(['INV-0003-01-000001'], { hoursAgo: 13 });
    await queueSales(['INV-0003-01-000002'], { hoursAgo: 2, refused: refusal });
    const edit = await deviceStore.queueOfflineMutation({
      method: 'put',
      url: '/v1/vendor/products/404',
      data: { name: 'Gone' },
    });
    await deviceStore.updateOfflineMutation({
      ...edit,
      refused: { status: 404, message: 'No such product.', at: '2026-12-16T09:00:00Z' },
    });
  }

  it.each([
    ['web', 'Sync offline orders to cloud'],
    ['csharp', 'Force Sync Offline Orders'],
  ])(
    '%s layout: waiting, needing attention, and the age of the oldest unsent sale',
    async (theme, syncTitle) => {
      localStorage.setItem('vesk_theme', theme);
      await queueWithRefusals();
      await renderWorkspace();
      await screen.findByText('2 need attention');
      expect(screen.getByTitle(syncTitle)).toHaveTextContent('Sync (1 waiting)');
      const age = screen.getByText('oldest unsent: 13 h');
      expect(age.closest('[data-level]')).toHaveAttribute('data-level', 'amber');
    },
  );

  it('the dialog retries and discards refused writes; a sale is discarded only with its number typed', async () => {
    localStorage.setItem('vesk_theme', 'web');
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    await queueWithRefusals();
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(await screen.findByText('2 need attention'));
    const list = await screen.findByRole('list', { name: 'Refused writes' });
    const rows = () => within(list).getAllByRole('listitem');
    expect(rows().map((row) => row.textContent)).toEqual([
      expect.stringMatching(/^Sale INV-0003-01-000002 of 25\.00.+The sale does not add up\.Retry/),
      expect.stringMatching(/^Change to product 404 “Gone”.+No such product\.Retry/),
    ]);

    await user.click(within(rows()[1]).getByRole('button', { name: 'Discard' }));
    expect(confirm).toHaveBeenCalledWith(
      'Discard “Change to product 404 “Gone””? It will never reach the cloud, and this cannot be undone.',
    );
    await waitFor(() => expect(rows()).toHaveLength(1));

    await user.click(within(rows()[0]).getByRole('button', { name: 'Discard' }));
    const typed = screen.getByLabelText(/Type its invoice number INV-0003-01-000002/);
    const discardSale = screen.getByRole('button', { name: 'Discard sale' });
    await user.type(typed, 'INV-0003-01-00000');
    expect(discardSale).toBeDisabled();
    await user.click(within(rows()[0]).getByRole('button', { name: 'Retry' }));
    await screen.findByText('Nothing needs attention.');
    expect(await screen.findByTitle('Sync offline orders to cloud')).toHaveTextContent(
      'Sync (2 waiting)',
    );
    const orders = await deviceStore.getPendingOfflineOrders();
    expect(orders.map((o) => [o.offline_id, o.refused ?? null])).toEqual([
      ['INV-0003-01-000002', null],
      ['INV-0003-01-000001', null],
    ]);
  });

  it('imports total-offline work only after a confirmation naming the counts', async () => {
    localStorage.setItem('vesk_theme', 'web');
    signInAs(offlineUser);
    await queueSales(['INV-0001-XAB1-000001', 'INV-0001-XAB1-000002']);
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValue(true);
    const user = userEvent.setup();
    await renderWorkspace();
    await user.click(await screen.findByText('2 from Total Offline mode'));
    const importButton = await screen.findByRole('button', { name: 'Import into Metro Mart' });

    await user.click(importButton);
    expect(confirm).toHaveBeenLastCalledWith(
      "Import 2 sales made in Total Offline mode into Metro Mart? They will then be sent to the cloud as this store's.",
    );
    expect((await deviceStore.getPendingOfflineOrders())[0].owner.total_offline).toBe(true);

    await user.click(importButton);
    await waitFor(async () =>
      expect((await deviceStore.getPendingOfflineOrders()).map((o) => o.owner)).toEqual([
        expect.objectContaining({ store_id: '3', total_offline: false }),
        expect.objectContaining({ store_id: '3', total_offline: false }),
      ]),
    );
    expect(await screen.findByTitle('Sync offline orders to cloud')).toHaveTextContent(
      'Sync (2 waiting)',
    );
  });

  it('asks before signing out with work still waiting, and never deletes it', async () => {
    localStorage.setItem('vesk_theme', 'web');
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValue(true);
    const user = userEvent.setup();
    await renderWorkspace({ pending: ['INV-0003-01-000001'] });
    await screen.findByTitle('Sync offline orders to cloud');

    await user.click(screen.getByRole('button', { name: 'Sign Out' }));
    expect(confirm).toHaveBeenCalledWith(signOutQuestion(1));
    expect(screen.getByTestId('page')).toHaveTextContent('/store/pos');

    await user.click(screen.getByRole('button', { name: 'Sign Out' }));
    await waitFor(() => expect(screen.getByTestId('page')).toHaveTextContent('/login'));
    expect(await deviceStore.getPendingOfflineOrders()).toHaveLength(1);
  });
});
