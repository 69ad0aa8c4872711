import { render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import HalfA4TaxInvoice from './HalfA4TaxInvoice.jsx';
import { sampleSale, sampleStore } from './__fixtures__/sampleSale.js';

function renderInvoice(order, store) {
  render(<HalfA4TaxInvoice order={order} store={store} />);
  return screen.getByTestId('half-a4-invoice');
}

function cellsOf(row) {
  return [...row.cells].map((c) => c.textContent);
}

describe('HalfA4TaxInvoice', () => {
  it.each([
    [null, sampleStore],
    [sampleSale, undefined],
  ])('renders nothing without an order or a store', (order, store) => {
    const { container } = render(<HalfA4TaxInvoice order={order} store={store} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('prints the lines, the tax split, the words and the bank details of a sale', () => {
    const invoice = renderInvoice(sampleSale, sampleStore);
    const rows = within(invoice).getAllByRole('row');
    expect(cellsOf(rows[0])).toEqual([
      'Sl No.',
      'Description of Goods',
      'HSN/SAC',
      'Qty',
      'Rate (Rs.)',
      'per',
      'Disc %',
      'Amount (Rs.)',
    ]);
    expect(rows.slice(1, 4).map(cellsOf)).toEqual([
      ['1', 'Basmati Rice Premium Long Grain 5kg', '1006', '2', '649.00', 'Bag', '-', '1298.00'],
      ['2', 'Toor Dal', '998311', '3', '142.50', 'Kg', '-', '427.50'],
      ['3', 'Detergent Powder 1kg', '3402', '1', '99.00', 'Pcs', '10.00', '99.00'],
    ]);
    // Tax 64.90 + 17.82 = 82.72, split evenly.
    expect(rows[4]).toHaveTextContent('Includes CGST (41.36) + SGST (41.36)');
    expect(cellsOf(rows[5])).toEqual(['Total', '6', 'Grand Total:', 'Rs. 1882.72']);
    expect(invoice).toHaveTextContent('INR One Thousand Eight Hundred and Eighty Two Only');
    expect(invoice).toHaveTextContent('Bank Name: Harbour Co-operative Bank');
    expect(invoice).toHaveTextContent('A/C No.: 31520100004417');
    expect(invoice).toHaveTextContent('Branch & IFS Code: Station Road / HCBK0031520');
    expect(invoice).toHaveTextContent('UPI VPA: cornermart@upi');
    expect(invoice).toHaveTextContent('Total Discount:- Rs. 24.50');
    expect(invoice).toHaveTextContent('CGST:Rs. 41.36SGST:Rs. 41.36Invoice Total:Rs. 1882.72');
    expect(invoice).toHaveTextContent('Paid:Rs. 1500.00Balance Due:Rs. 382.72');
    expect(invoice).toHaveTextContent('for Corner Mart GroceriesAuthorised Signatory');
    expect(invoice).toHaveTextContent('GSTIN/UIN: 27AAPFU0939F1ZV');
    expect(invoice).toHaveTextContent('State: Maharashtra');
    expect(invoice).toHaveTextContent('Contact: +91 98765-43210');
  });

  it('falls back for an order without lines and a store with only a name', () => {
    const invoice = renderInvoice(
      { inv_id: 'OFF-9', amount: 106.2, paid: 106.2 },
      { name: 'Tiny' },
    );
    const rows = within(invoice).getAllByRole('row');
    expect(rows).toHaveLength(3);
    expect(rows[1]).toHaveTextContent(/^$/);
    expect(cellsOf(rows[2])).toEqual(['Total', '0', 'Grand Total:', 'INR 106.20']);
    expect(rows[0]).toHaveTextContent('Rate (INR)');
    expect(invoice).toHaveTextContent('INR One Hundred and Six Only');
    expect(invoice).toHaveTextContent('Commercial Hub, Main Market');
    expect(invoice).toHaveTextContent('Phone: -');
    expect(invoice).toHaveTextContent('Email: -');
    expect(invoice).toHaveTextContent('Cash Counter / Walk-in Buyer');
    expect(invoice).not.toHaveTextContent('GSTIN/UIN');
    expect(invoice).not.toHaveTextContent('State:');
    expect(invoice).not.toHaveTextContent('Contact:');
    expect(invoice).not.toHaveTextContent('UPI VPA');
    expect(invoice).not.toHaveTextContent('Total Discount');
    expect(invoice).not.toHaveTextContent('Balance Due');
    expect(invoice).toHaveTextContent('CGST:INR 0.00SGST:INR 0.00');
    expect(invoice).toHaveTextContent('Branch & IFS Code: Downtown / SMPL0000000');
    expect(invoice.textContent).toMatch(/A\/C No\.: \d{14}/);
  });

  it('reads a line without unit, discount or HSN code with its defaults', () => {
    const order = {
      ...sampleSale,
      items: [{ name: 'Loose Sugar', quantity: 2, price: 45, total: 90 }],
    };
    const row = within(renderInvoice(order, sampleStore)).getAllByRole('row')[1];
    expect(cellsOf(row)).toEqual(['1', 'Loose Sugar', '998311', '2', '45.00', 'Pcs', '-', '90.00']);
  });
});
