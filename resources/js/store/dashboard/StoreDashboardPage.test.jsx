import { render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import StoreDashboardPage from './StoreDashboardPage.jsx';

const CACHE_KEY = 'vesk_store_dashboard_metrics';

let session;
const get = vi.fn();
vi.mock('../../core/session/AuthContext.jsx', () => ({ useAuth: () => session }));
vi.mock('../../core/api/apiClient.js', () => ({ default: { get: (...args) => get(...args) } }));

const visitMetrics = {
  today_sales: 640,
  total_sales: 15200.75,
  total_orders: 31,
  total_products: 88,
  current_balance: 410,
  total_staffs: 2,
};
const cachedMetrics = { ...visitMetrics, today_sales: 99, total_orders: 30 };

function setOnline(online) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
}

function figure(title) {
  return within(screen.getByRole('listitem', { name: title })).getByText(/\d/, {
    selector: '[data-figure]',
  }).textContent;
}

function visit() {
  return render(
    <MemoryRouter>
      <StoreDashboardPage />
    </MemoryRouter>,
  );
}

beforeEach(() => {
  localStorage.clear();
  get.mockReset();
  session = { user: { name: 'Asha' }, store: { name: 'Metro Mart', currency: '₹' } };
});
afterEach(() => vi.restoreAllMocks());

describe('store dashboard', () => {
  it('shows the banner, the four cards and the four workflows', () => {
    setOnline(false);
    visit();
    expect(screen.getByRole('heading', { name: 'Metro Mart' })).toBeInTheDocument();
    expect(screen.getByText('Store Command Center')).toBeInTheDocument();
    expect(
      screen.getByText(
        'Offline-enabled POS terminal, customer due ledger, and multi-theme retail operations',
      ),
    ).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Launch POS Counter [F8]' })).toHaveAttribute(
      'href',
      '/store/pos',
    );
    const links = screen
      .getAllByRole('link')
      .slice(1)
      .map((link) => [link.textContent, link.getAttribute('href')]);
    expect(links).toEqual([
      ['POS TerminalBarcode scanning & fast checkout', '/store/pos'],
      ['Customer Dues (Khata)Due settlements & reminders', '/store/dues'],
      ['Catalogs & ItemsAdd prices, barcodes, units & tax', '/store/products'],
      ['UPI QR & GatewayDynamic store UPI QR code', '/store/payment-gateway'],
    ]);
    expect(screen.getByRole('heading', { name: 'Quick Workflows' })).toBeInTheDocument();
  });

  it('names the flagship store when the record has no name', () => {
    setOnline(false);
    session = { store: null };
    visit();
    expect(screen.getByRole('heading', { name: 'Main Flagship Store' })).toBeInTheDocument();
    expect(figure("Today's Sales")).toBe('Rs. 0.00');
  });

  it.each([
    ['empty cache, offline', null, false, undefined, '₹ 0.00', '0 total completed orders'],
    [
      'unreadable cache, offline',
      '{not json',
      false,
      undefined,
      '₹ 0.00',
      '0 total completed orders',
    ],
    [
      'cached, offline',
      JSON.stringify(cachedMetrics),
      false,
      undefined,
      '₹ 99.00',
      '30 total completed orders',
    ],
    [
      'cached, online answer',
      JSON.stringify(cachedMetrics),
      true,
      { metrics: visitMetrics },
      '₹ 640.00',
      '31 total completed orders',
    ],
    [
      'cached, answer without metrics',
      JSON.stringify(cachedMetrics),
      true,
      { status: 'success' },
      '₹ 99.00',
      '30 total completed orders',
    ],
    [
      'cached, request failed',
      JSON.stringify(cachedMetrics),
      true,
      new Error('Network Error'),
      '₹ 99.00',
      '30 total completed orders',
    ],
  ])('%s', async (_, cache, online, answer, today, caption) => {
    if (cache !== null) localStorage.setItem(CACHE_KEY, cache);
    setOnline(online);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    if (answer instanceof Error) get.mockRejectedValue(answer);
    else get.mockResolvedValue({ data: answer });

    visit();

    if (online) await waitFor(() => expect(get).toHaveBeenCalledWith('/v1/vendor/dashboard'));
    await waitFor(() => expect(figure("Today's Sales")).toBe(today));
    expect(screen.getByText(caption)).toBeInTheDocument();
    expect(get).toHaveBeenCalledTimes(online ? 1 : 0);
    const expectedCache = answer?.metrics ? JSON.stringify(answer.metrics) : cache;
    expect(localStorage.getItem(CACHE_KEY)).toBe(expectedCache);
    if (answer instanceof Error)
      expect(warn).toHaveBeenCalledWith('Dashboard fetch offline:', 'Network Error');
  });

  it('keeps the whole record it received, extra fields included', async () => {
    setOnline(true);
    const extended = { ...visitMetrics, low_stock_count: 4, total_dues: 12 };
    get.mockResolvedValue({ data: { metrics: extended } });
    visit();
    await waitFor(() => expect(localStorage.getItem(CACHE_KEY)).toBe(JSON.stringify(extended)));
  });

  it("shows the store record's balance over the metrics' drawer figure", async () => {
    session.store.balance = 1250;
    setOnline(true);
    get.mockResolvedValue({ data: { metrics: visitMetrics } });
    visit();
    await waitFor(() => expect(figure("Today's Sales")).toBe('₹ 640.00'));
    expect(figure('Cash Drawer Balance')).toBe('₹ 1250.00');
  });
});
