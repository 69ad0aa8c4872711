import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleOrdersPage from './ConsoleOrdersPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/orders';
const ORDERS = [
  {
    id: 1,
    order_number: 'INV-A-000001',
    store: { name: 'Metro Mart', phone: '080 1234', currency: '$' },
    amount: 130,
    subtotal: 120,
    discount: 0,
    tax: 10,
    status: 'Paid',
    items: '[{"name":"Rice","quantity":2,"price":50},{"product_name":"Milk","unit_price":20}]',
  },
  {
    id: 'abcdefgh99',
    inv_id: '',
    amount: 75,
    discount: 0,
    tax: 0,
    status: 'Refunded',
    items: 'not json',
  },
];

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

async function open() {
  const cloud = await fakeCloud({ [`GET ${LIST}`]: () => ({ data: ORDERS, total: 2 }) });
  const user = userEvent.setup();
  renderConsolePage(ConsoleOrdersPage, { path: '/orders' });
  await screen.findByText('#INV-A-000001');
  return { user, cloud };
}

const receiptOf = async (user, invoice) => {
  await user.click(
    within(screen.getByText(invoice).closest('tr')).getByRole('button', { name: 'Receipt' }),
  );
  return screen.getByTestId('receipt');
};

describe('orders', () => {
  it('tags settled orders green and others amber, and filters by payment method', async () => {
    const { user, cloud } = await open();
    expect(screen.getByText('Paid', { selector: 'span' }).dataset.tone).toBe('green');
    expect(screen.getByText('Refunded', { selector: 'span' }).dataset.tone).toBe('amber');
    await user.selectOptions(screen.getByLabelText('Payment Method:'), 'UPI / QR');
    await waitFor(() =>
      expect(sentTo(cloud, 'GET', LIST).at(-1).params.payment_method).toBe('UPI'),
    );
  });

  it('shows the receipt lines, the tax and no zero discount', async () => {
    const { user } = await open();
    const receipt = await receiptOf(user, '#INV-A-000001');
    const lines = within(receipt)
      .getAllByTestId('receipt-line')
      .map((l) => l.textContent);
    expect(lines).toEqual(['Rice2 × $50.00$100.00', 'Milk1 × $20.00$20.00']);
    expect(within(receipt).getByText('Tax / VAT:').nextSibling).toHaveTextContent('+$10.00');
    expect(within(receipt).queryByText('Discount:')).toBeNull();
    expect(within(receipt).getByText('Subtotal:').nextSibling).toHaveTextContent('$120.00');
    expect(within(receipt).getByText('Payment Method:').nextSibling).toHaveTextContent('CASH');
  });

  it('shows the sale total alone for items it cannot read, in the platform currency', async () => {
    const { user } = await open();
    const receipt = await receiptOf(user, '#abcdefgh');
    expect(within(receipt).getByText('Standard Sale Total: ₹75.00')).toBeInTheDocument();
    expect(within(receipt).queryByText('Tax / VAT:')).toBeNull();
    expect(within(receipt).queryByText('Discount:')).toBeNull();
    expect(within(receipt).getByText('RETAIL STORE')).toBeInTheDocument();
    expect(within(receipt).getByText('Customer: Walk-in')).toBeInTheDocument();
    expect(within(receipt).getByText('Phone: N/A')).toBeInTheDocument();
  });
});
