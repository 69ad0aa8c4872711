import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import ReceiptDialog from './ReceiptDialog.jsx';
import { printOpenReceipt } from './openReceipt.js';
import { ENTER_ARM_DELAY_MS } from './useReceiptKeys.js';
import { sampleSale, sampleStore } from './__fixtures__/sampleSale.js';

function renderDialog(props = {}) {
  const onClose = vi.fn();
  const all = { order: sampleSale, store: sampleStore, open: true, onClose, ...props };
  const view = render(<ReceiptDialog {...all} />);
  const rerender = (more) => view.rerender(<ReceiptDialog {...all} {...more} />);
  return { onClose, rerender };
}

const printButton = () => screen.getByRole('button', { name: /^Print (Receipt|Invoice)$/ });
const printStyle = () => screen.getByTestId('receipt-print-style').textContent;

describe('ReceiptDialog', () => {
  beforeEach(() => {
    vi.spyOn(window, 'print').mockImplementation(() => {});
    vi.spyOn(window, 'open').mockImplementation(() => null);
  });

  it.each([[{ open: false }], [{ order: null }]])('renders nothing for %j', (props) => {
    renderDialog(props);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByTestId('receipt-print-style')).toBeNull();
  });

  it('shows the sale with its header, switch, document and footer', () => {
    renderDialog();
    const dialog = screen.getByRole('dialog', { name: 'Sale Completed - #INV-0007-482913' });
    expect(dialog).toHaveTextContent('Invoice ready for printing or digital sharing');
    expect(screen.getByRole('button', { name: 'Thermal Roll (80mm)' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(document.getElementById('printable-invoice')).toContainElement(
      screen.getByTestId('thermal-receipt'),
    );
    expect(dialog).toHaveTextContent('Total Bill: Rs. 1882.72 | Paid: Rs. 1500');
    expect(dialog).toHaveTextContent('Due: Rs. 382.72');
    expect(printButton()).toHaveTextContent('Print Receipt');
    expect(printButton()).toHaveAttribute('data-primary-print', 'true');
    expect(screen.getByRole('button', { name: 'WhatsApp Invoice' })).toHaveAttribute(
      'title',
      'Send invoice via WhatsApp',
    );
  });

  it('uses the default store and hides due and WhatsApp when there are none', () => {
    renderDialog({
      store: undefined,
      order: { inv_id: 'OFF-1', amount: 20, paid: 20, due: 0, customer_phone: null },
    });
    expect(screen.getByRole('dialog')).toHaveTextContent('Total Bill: Rs. 20 | Paid: Rs. 20');
    expect(screen.getByRole('dialog')).not.toHaveTextContent('Due:');
    expect(screen.getByTestId('thermal-receipt')).toHaveTextContent('VESK STORE');
    expect(screen.queryByRole('button', { name: 'WhatsApp Invoice' })).toBeNull();
  });

  it('switches format and starts every opening on the store format', () => {
    const { rerender } = renderDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Tally Prime (Half-A4)' }));
    expect(screen.getByTestId('half-a4-invoice')).toBeInTheDocument();
    expect(printButton()).toHaveTextContent('Print Invoice');
    expect(printStyle()).toContain('size: auto !important');
    expect(printStyle()).toContain('width: 100% !important');

    rerender({ open: false });
    rerender({ open: true });
    expect(screen.getByTestId('thermal-receipt')).toBeInTheDocument();

    rerender({ open: false });
    rerender({ open: true, store: { ...sampleStore, print_format: 'tally_half_a4' } });
    expect(screen.getByTestId('half-a4-invoice')).toBeInTheDocument();
  });

  it('sizes the printed roll from the thermal settings', () => {
    renderDialog({ store: { ...sampleStore, thermal_settings: { paper_width: 58 } } });
    expect(screen.getByRole('button', { name: 'Thermal Roll (58mm)' })).toBeInTheDocument();
    // jsdom has no layout, so the height is unknown here; the browser test prints it.
    expect(printStyle()).toContain('size: 58mm auto !important');
    expect(printStyle()).toMatch(/#printable-invoice \{[^}]*width: 48mm !important/);
  });

  it('prints with the print button and closes with the close buttons', () => {
    const { onClose } = renderDialog();
    fireEvent.click(printButton());
    expect(window.print).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    fireEvent.click(screen.getByRole('button', { name: 'Done / New Sale' }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('keeps the browser print dialog outside the desktop window', () => {
    renderDialog();
    fireEvent.click(printButton(), { shiftKey: true });
    expect(window.print).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('button', { name: 'Choose printer…' })).toBeNull();
    expect(printStyle()).not.toContain('zoom');
  });

  describe('in the desktop window', () => {
    const hostPrints = () => window.veskDesktop.print.mock.calls.map(([request]) => request);
    const noMargins = { top: 0, right: 0, bottom: 0, left: 0 };

    beforeEach(() => {
      window.veskDesktop = { print: vi.fn() };
      vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockReturnValue(400);
    });
    afterEach(() => {
      delete window.veskDesktop;
    });

    it('asks the host to print on the roll and on half an A4 sheet', () => {
      renderDialog({ store: { ...sampleStore, thermal_settings: { paper_width: 58 } } });
      fireEvent.click(printButton());
      fireEvent.click(printButton(), { shiftKey: true });
      fireEvent.click(screen.getByRole('button', { name: 'Choose printer…' }));
      fireEvent.click(screen.getByRole('button', { name: 'Tally Prime (Half-A4)' }));
      fireEvent.click(printButton());
      // 400 px of receipt = 105.83 mm, rounded up, plus a millimetre.
      const roll = { format: 'thermal', width_mm: 58, height_mm: 107, margins_mm: noMargins };
      expect(hostPrints()).toEqual([
        { ...roll, dialog: false },
        { ...roll, dialog: true },
        { ...roll, dialog: true },
        {
          format: 'tally_half_a4',
          width_mm: 210,
          height_mm: 148.5,
          margins_mm: noMargins,
          dialog: false,
        },
      ]);
      expect(window.print).not.toHaveBeenCalled();
      expect(printStyle()).toMatch(/#printable-invoice \{[^}]*zoom: 0.9375 !important/);
    });

    it('prints with Enter, and asks for the printer with Shift+Enter', () => {
      vi.useFakeTimers();
      try {
        renderDialog();
        act(() => vi.advanceTimersByTime(ENTER_ARM_DELAY_MS));
        fireEvent.keyDown(document.body, { key: 'Enter' });
        fireEvent.keyDown(document.body, { key: 'Enter', shiftKey: true });
      } finally {
        vi.useRealTimers();
      }
      expect(hostPrints().map((request) => request.dialog)).toEqual([false, true]);
    });

    it('prints what the open dialog prints for a page-wide shortcut', () => {
      renderDialog({ store: { ...sampleStore, print_format: 'tally_half_a4' } });
      printOpenReceipt();
      expect(hostPrints()).toEqual([expect.objectContaining({ format: 'tally_half_a4' })]);
    });

    describe('auto-print on checkout', () => {
      const autoStore = { ...sampleStore, auto_print_receipt: true };
      const waitForPrints = (count) =>
        vi.waitFor(() => expect(window.veskDesktop.print).toHaveBeenCalledTimes(count));

      it('prints a completed sale silently once, as soon as its dialog opens', async () => {
        const order = { ...sampleSale, inv_id: 'INV-0007-AUTO01' };
        const { rerender } = renderDialog({ order, store: autoStore });
        await waitForPrints(1);
        expect(hostPrints()[0]).toMatchObject({ format: 'thermal', dialog: false });
        // F12 reopens the last receipt: shown, not printed again.
        rerender({ open: false });
        rerender({ open: true });
        rerender({ open: true, order: { ...sampleSale, inv_id: 'INV-0007-AUTO02' } });
        await waitForPrints(2);
      });

      it.each([
        ['the setting is off', { store: sampleStore }],
        [
          'the setting is not a true boolean',
          { store: { ...sampleStore, auto_print_receipt: 'true' } },
        ],
        ['the dialog shows an old sale', { store: autoStore, autoPrint: false }],
      ])('prints nothing by itself when %s', async (reason, props) => {
        // An invoice of its own per case: an auto-printed invoice is never printed again.
        renderDialog({ order: { ...sampleSale, inv_id: `INV-0007-${reason}` }, ...props });
        await act(() => Promise.resolve());
        expect(window.veskDesktop.print).not.toHaveBeenCalled();
      });
    });
  });

  it('prints nothing by itself in a browser, whatever the store setting', async () => {
    renderDialog({
      order: { ...sampleSale, inv_id: 'INV-0007-BROWSER' },
      store: { ...sampleStore, auto_print_receipt: true },
    });
    await act(() => Promise.resolve());
    expect(window.print).not.toHaveBeenCalled();
  });

  describe('WhatsApp', () => {
    it.each([
      ['https://wa.me/919876543210?text=from-cloud', 'https://wa.me/919876543210?text=from-cloud'],
      ['whatsapp://send?phone=919876543210', 'whatsapp://send?phone=919876543210'],
      ['javascript:alert(document.cookie)', null],
      ['http://wa.me/919876543210', null],
      [undefined, null],
    ])('cloud link %j', (whatsappUrl, opened) => {
      renderDialog({ order: { ...sampleSale, whatsapp_url: whatsappUrl } });
      fireEvent.click(screen.getByRole('button', { name: 'WhatsApp Invoice' }));
      const built =
        'https://wa.me/919876543210?text=' +
        encodeURIComponent(
          'Tax Invoice #INV-0007-482913 from Corner Mart Groceries. Total: Rs. 1882.72, Paid: 1500, Due: 382.72. Thank you!',
        );
      expect(window.open).toHaveBeenCalledWith(opened ?? built, '_blank', 'noopener,noreferrer');
    });
  });

  describe('keys', () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    const press = (init, target = document.activeElement) =>
      fireEvent.keyDown(target, { key: 'Enter', ...init });
    const arm = () => act(() => vi.advanceTimersByTime(ENTER_ARM_DELAY_MS));

    it('ignores Enter until 250 ms after opening, then prints', () => {
      renderDialog();
      act(() => vi.advanceTimersByTime(ENTER_ARM_DELAY_MS - 1));
      press();
      expect(window.print).not.toHaveBeenCalled();
      act(() => vi.advanceTimersByTime(1));
      const event = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      expect(window.print).toHaveBeenCalledTimes(1);
      expect(event.defaultPrevented).toBe(true);
    });

    it.each([
      [{ key: 'Enter' }, 1],
      [{ key: '\n' }, 1],
      [{ key: 'Unidentified', code: 'NumpadEnter' }, 1],
      [{ key: 'Unidentified', code: 'Enter' }, 1],
      [{ key: 'Enter', repeat: true }, 0],
      [{ key: 'a' }, 0],
    ])('%j prints %i time(s)', (init, times) => {
      renderDialog();
      arm();
      press(init);
      expect(window.print).toHaveBeenCalledTimes(times);
    });

    it.each([
      ['Done / New Sale', 0],
      ['WhatsApp Invoice', 0],
      ['Tally Prime (Half-A4)', 0],
      ['Print Receipt', 1],
    ])('with "%s" focused Enter prints %i time(s)', (name, times) => {
      renderDialog();
      arm();
      const button = screen.getByRole('button', { name });
      button.focus();
      press({}, button);
      expect(window.print).toHaveBeenCalledTimes(times);
    });

    it('restarts the arming at every opening', () => {
      const { rerender } = renderDialog();
      arm();
      rerender({ open: false });
      rerender({ open: true });
      press();
      expect(window.print).not.toHaveBeenCalled();
      arm();
      press();
      expect(window.print).toHaveBeenCalledTimes(1);
    });

    it('leaves a press alone once an earlier listener has handled it', () => {
      const counterKeys = (event) => event.ctrlKey && event.preventDefault();
      window.addEventListener('keydown', counterKeys, true);
      try {
        renderDialog();
        arm();
        press({ ctrlKey: true });
        expect(window.print).not.toHaveBeenCalled();
      } finally {
        window.removeEventListener('keydown', counterKeys, true);
      }
    });

    it('closes on Escape at once and stops listening when closed', () => {
      const { onClose, rerender } = renderDialog();
      const event = new KeyboardEvent('keydown', {
        key: 'Escape',
        bubbles: true,
        cancelable: true,
      });
      document.body.dispatchEvent(event);
      expect(onClose).toHaveBeenCalledTimes(1);
      expect(event.defaultPrevented).toBe(true);
      rerender({ open: false });
      arm();
      press();
      fireEvent.keyDown(document.body, { key: 'Escape' });
      expect(window.print).not.toHaveBeenCalled();
      expect(onClose).toHaveBeenCalledTimes(1);
    });
  });
});
