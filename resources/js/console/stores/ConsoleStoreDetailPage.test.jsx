import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleStoreDetailPage from './ConsoleStoreDetailPage.jsx';
import { COPIED_MS, DEFAULT_PIN_TEXT } from './PinCard.jsx';
import { stockTag } from './storeDetail.js';

vi.setConfig({ testTimeout: 20000 });

const DETAIL = {
  status: 'success',
  store: { id: 5, name: 'Metro Mart', currency: '$', pin: '4821', email: 'm@x.test' },
  metrics: { total_sales: 1234.5, total_orders: 12 },
  users: [
    { id: 1, name: 'Asha', rank: 'Admin', email: 'asha@x.test' },
    { id: 2, name: 'Ravi', email: 'ravi@x.test', phone: '98' },
  ],
  customers: [{ customer_name: 'Kiran', customer_phone: '1' }, { customer_name: 'Lata' }, {}],
};

let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  cloud = await fakeCloud({ 'GET /v1/superadmin/stores/5': () => DETAIL });
});

async function open() {
  const user = userEvent.setup();
  renderConsolePage(ConsoleStoreDetailPage, { path: '/stores/5', route: '/stores/:id' });
  await screen.findByRole('heading', { name: 'Metro Mart', level: 1 });
  return user;
}

const figure = (label) => screen.getByText(label, { selector: 'p' }).nextElementSibling.textContent;

describe('store detail', () => {
  it('shows the figures, counting rows where the metrics leave them out', async () => {
    await open();
    expect(figure('Total Sales')).toBe('$1,234.50');
    expect(figure('Invoices / Orders')).toBe('12');
    expect(figure('Catalog Items')).toBe('0');
    expect(figure('Staff Members')).toBe('2');
    expect(figure('Customers')).toBe('3');
    expect(figure('Returns / Refunds')).toBe('0');
    expect(screen.getByRole('tab', { name: /^Customers\s*3$/ })).toBeInTheDocument();
  });

  it('searches a tab by its fields and counts the matches', async () => {
    const user = await open();
    await user.click(screen.getByRole('tab', { name: /Users & Staff/ }));
    await user.type(screen.getByPlaceholderText(/Search staff by name/), 'ADMIN');
    expect(screen.getByText('1 staff member(s)')).toBeInTheDocument();
    expect(screen.getByText('Asha')).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText(/Search staff by name/), 'x');
    expect(screen.getByText('No users or cashiers found matching criteria.')).toBeInTheDocument();
  });

  it('reveals and copies the PIN with a check mark for two seconds; a refresh masks it again', async () => {
    const user = await open();
    const writeText = vi.fn().mockResolvedValue();
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const pin = () => screen.getByTestId('store-pin').textContent;
    expect(pin()).toBe('••••');
    expect(screen.queryByText(DEFAULT_PIN_TEXT)).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Reveal PIN' }));
    expect(pin()).toBe('4821');
    expect(screen.getByRole('button', { name: 'Hide PIN' })).toBeInTheDocument();

    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      await user.click(screen.getByRole('button', { name: 'Copy PIN' }));
      expect(writeText).toHaveBeenCalledWith('4821');
      const copyIcon = () =>
        screen.getByRole('button', { name: 'Copy PIN' }).querySelector('svg').getAttribute('class');
      expect(copyIcon()).toContain('lucide-check');
      await act(async () => vi.advanceTimersByTime(COPIED_MS - 100));
      expect(copyIcon()).toContain('lucide-check');
      await act(async () => vi.advanceTimersByTime(200));
      expect(copyIcon()).toContain('lucide-copy');
    } finally {
      vi.useRealTimers();
    }

    await user.click(screen.getByRole('button', { name: 'Refresh Store Data' }));
    await screen.findByRole('heading', { name: 'Metro Mart', level: 1 });
    expect(pin()).toBe('••••');
  });

  it('says so when a store has no PIN instead of showing one', async () => {
    cloud.routes['GET /v1/superadmin/stores/5'] = () => ({
      ...DETAIL,
      store: { ...DETAIL.store, pin: '' },
    });
    await open();
    expect(screen.getByTestId('store-pin')).toHaveTextContent('No PIN set');
    expect(screen.queryByRole('button', { name: 'Copy PIN' })).toBeNull();
  });

  it("marks the platform's default PIN shown for a store without its own", async () => {
    cloud.routes['GET /v1/superadmin/stores/5'] = () => ({
      ...DETAIL,
      store: { ...DETAIL.store, pin: '2468', pin_is_default: true },
    });
    const user = await open();
    expect(screen.getByText(DEFAULT_PIN_TEXT)).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Reveal PIN' }));
    expect(screen.getByTestId('store-pin')).toHaveTextContent('2468');
  });

  it('shows the failure in one line when the store cannot be loaded', async () => {
    cloud.routes['GET /v1/superadmin/stores/5'] = () => ({
      status: 'error',
      message: 'No such store.',
    });
    renderConsolePage(ConsoleStoreDetailPage, { path: '/stores/5', route: '/stores/:id' });
    expect(await screen.findByRole('alert')).toHaveTextContent('No such store.');
    expect(screen.getByRole('heading', { name: 'Store Details', level: 1 })).toBeInTheDocument();
  });
});

describe('catalogue stock tag', () => {
  it.each([
    [5, 'amber', 'Low (5)'],
    [6, 'green', '6 in stock'],
    [1, 'amber', 'Low (1)'],
    [0, 'red', 'Out of Stock (0)'],
    [-1, 'red', 'Out of Stock (0)'],
    ['12', 'green', '12 in stock'],
  ])('stock %j is %s "%s"', (stock, tone, text) => {
    expect(stockTag(stock)).toEqual({ tone, text });
  });
});

it('the products tab draws the stock tag and the store currency', async () => {
  cloud.routes['GET /v1/superadmin/stores/5'] = () => ({
    ...DETAIL,
    products: [
      { id: 1, name: 'Tea', cost: 4, price: 6, stock_quantity: 5, category: { name: 'Drinks' } },
    ],
  });
  const user = await open();
  await user.click(screen.getByRole('tab', { name: /Products Catalog/ }));
  const row = screen.getByText('Tea').closest('tr');
  expect(within(row).getByText('Low (5)').dataset.tone).toBe('amber');
  expect(within(row).getByText('$4.00')).toBeInTheDocument();
  await waitFor(() => expect(within(row).getByText('Drinks')).toBeInTheDocument());
});
