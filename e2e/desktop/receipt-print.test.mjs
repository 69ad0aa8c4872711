// Printing from the real desktop window: a sale made at the counter of the real app (against a
// vesk-cloud started here) printed by vesk through GTK's "Print to File" printer, and the PDF
// measured: the roll's width, a page as tall as the receipt, the half-A4 sheet, the store name
// and the net total; the first print of a format asks for the printer, the next ones do not.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, renameSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, it } from 'node:test';

import { normalizeThermalSettings } from '../../resources/js/pos/receipts/thermalSettings.js';
import { cloudSession } from '../pos/cloudApi.mjs';
import { pdfPages, pdfText, pdfToPng, pdfWords } from '../receipts/pdfTools.mjs';
import { startStack } from '../support/stack.mjs';
import { startAppProxy } from './appProxy.mjs';
import {
  printToFirstPrinter,
  screenshotScreen,
  shownDialog,
  waitForDialog,
} from './printDialog.mjs';
import {
  DesktopHome,
  holdXConnection,
  reasonToSkip,
  startVesk,
  stopVesk,
  waitFor,
  waitForWindow,
} from './vesk-desktop.mjs';

const skip = (await reasonToSkip()) ?? false;
const near = (a, b, tolerance) => Math.abs(a - b) <= tolerance;
const PX_TO_MM = 25.4 / 96;

// Whether `file` holds a whole PDF yet (a print to a file is written while it runs).
function wholePdf(file) {
  try {
    return existsSync(file) && pdfPages(file).length > 0;
  } catch {
    return false;
  }
}

describe('printing from the desktop window', { skip, concurrency: 1 }, () => {
  // Set VESK_PRINT_OUTPUT to a folder to keep the PDFs, their PNGs and the dialog's picture.
  const output =
    process.env.VESK_PRINT_OUTPUT || mkdtempSync(path.join(os.tmpdir(), 'vesk-print-'));
  let releaseX;
  let stack;
  let cloud;
  let app;
  let home;
  let vesk;
  let stocked;

  const state = () => JSON.parse(home.readState());

  // The file the "Print to File" printer writes `format` to, once vesk has remembered it.
  async function printedFile(format) {
    const settings = await waitFor(`"Print to File" remembered for ${format}`, () => {
      const chosen = state().printers?.[format];
      return chosen?.printer === 'Print to File' && chosen;
    });
    return fileURLToPath(settings['output-uri']);
  }

  // Waits for a whole PDF at `file` and moves it to `name` in the output folder.
  async function takePdf(file, name) {
    await waitFor(`a printed PDF at ${file}`, () => wholePdf(file));
    const kept = path.join(output, name);
    renameSync(file, kept);
    return kept;
  }

  async function sellAtTheCounter(barcode) {
    return app.evaluate(async (code) => {
      const e = window.__e2e;
      const search = await e.until(() => e.labelled('Search products'), 'the counter');
      await e.until(() => document.querySelector('[data-testid=product-tile]'), 'the catalogue');
      e.fill(search, code);
      e.key('Enter', {}, search);
      await e.until(() => document.querySelector('[data-testid=cart-line]'), 'the cart line');
      e.key('F9');
      await e.until(() => e.find('[role=dialog] h2', /Payment Confirmation/), 'the payment dialog');
      e.key('F9');
      const heading = await e.until(() => e.find('h2', /^Sale Completed - #/), 'the receipt');
      return heading.textContent.split('#')[1];
    }, barcode);
  }

  // What the receipt dialog shows: the store it prints for and the document's measured height.
  const receiptOnScreen = () =>
    app.evaluate(() => ({
      store: JSON.parse(localStorage.getItem('auth_store')),
      heightPx: document.getElementById('printable-invoice').scrollHeight,
    }));

  const clickInReceipt = (label, init) =>
    app.evaluate(
      ({ label, init }) =>
        window.__e2e.click(window.__e2e.find('[role=dialog] button', label), init),
      { label, init },
    );

  async function cloudOrder(invoice) {
    return waitFor('the sale in the cloud', async () =>
      (await cloud.orders(invoice)).find((order) => order.inv_id === invoice),
    );
  }

  before(async () => {
    releaseX = holdXConnection();
    stack = await startStack({ seedDemo: 20 });
    cloud = await cloudSession(stack.cloudUrl, stack.demo);
    stocked = (await cloud.products()).filter((p) => Number(p.stock) >= 5 && p.barcode);
    app = await startAppProxy(stack.serveUrl);
    home = new DesktopHome();
    // A printer chosen for invoices earlier that is no longer there.
    home.writeState(
      JSON.stringify({
        theme: 'csharp',
        width: 1280.0,
        height: 820.0,
        maximized: true,
        printers: { tally_half_a4: { printer: 'Front Counter' } },
      }),
    );
    const started = app.nextReady();
    // Only GTK's file printer, whatever printers this machine has.
    vesk = startVesk(home, { GTK_PRINT_BACKENDS: 'file' });
    await waitForWindow(vesk);
    await started;
    await app.evaluate(async ({ email, password }) => {
      const e = window.__e2e;
      e.click(await e.until(() => e.find('[role=tab]', /Semi-Offline/), 'the sign-in card'));
      e.fill(await e.until(() => e.labelled('Email Address'), 'the email field'), email);
      e.fill(e.labelled('Password'), password);
      e.click(e.find('button', /Sign In to Cloud/));
      await e.until(() => location.pathname.startsWith('/store/'), 'the store pages');
    }, stack.demo);
    await app.navigate('/store/pos');
  });

  after(async () => {
    if (vesk) await stopVesk(vesk);
    await app?.close();
    await home?.remove();
    await stack?.close();
    releaseX?.();
    if (!process.env.VESK_PRINT_OUTPUT) rmSync(output, { recursive: true, force: true });
  });

  it('prints a counter sale on the roll, asking for the printer the first time only', async () => {
    const invoice = await sellAtTheCounter(stocked[0].barcode);
    const order = await cloudOrder(invoice);
    const { store, heightPx } = await receiptOnScreen();
    const settings = normalizeThermalSettings(store.thermal_settings);

    await clickInReceipt('Print Receipt');
    await waitForDialog('Print Receipt');
    await printToFirstPrinter('Print Receipt');
    const first = await takePdf(await printedFile('thermal'), 'receipt-roll.pdf');
    pdfToPng(first, path.join(output, 'receipt-roll.png'));

    const [page, ...more] = pdfPages(first);
    assert.equal(more.length, 0, 'one page');
    assert.ok(near(page.widthMm, settings.paper_width, 0.5), `page width ${page.widthMm} mm`);
    const expectedHeightMm = Math.ceil(heightPx * PX_TO_MM) + 1;
    assert.ok(near(page.heightMm, expectedHeightMm, 0.5), `page height ${page.heightMm} mm`);

    const text = pdfText(first);
    assert.ok(text.includes(store.name.toUpperCase()), 'the store name is printed');
    assert.match(text, new RegExp(`NET TOTAL:.*${Number(order.amount).toFixed(2)}`));
    // Printed at true size: the amounts end at the right margin of the printed block, and the
    // last line sits just above the blank feed at the bottom of the page.
    const words = pdfWords(first);
    const rightEdge = settings.printable_width - settings.padding_right;
    const total = words.filter((w) => w.text.endsWith(Number(order.amount).toFixed(2))).at(-1);
    assert.ok(near(total.xMax, rightEdge, 0.6), `the net total ends at ${total.xMax} mm`);
    const lowest = Math.max(...words.map((w) => w.yMax));
    const feedMm = settings.padding_y + 2 * settings.feed_lines;
    assert.ok(
      page.heightMm - lowest > feedMm - 1 && page.heightMm - lowest < feedMm + 3,
      `${page.heightMm - lowest} mm below the last line`,
    );

    // The second print goes straight to the remembered printer.
    await clickInReceipt('Print Receipt');
    const file = await printedFile('thermal');
    const outcome = await waitFor('the second print', async () => {
      if (await shownDialog('Print Receipt')) return 'dialog';
      return wholePdf(file) ? 'printed' : null;
    });
    assert.equal(outcome, 'printed');
    const second = await takePdf(file, 'receipt-roll-again.pdf');
    assert.deepEqual(pdfPages(second), pdfPages(first));
  });

  it('falls back to the dialog for a printer that has gone, then prints on half an A4 sheet', async () => {
    const invoice = await app.evaluate(
      () => window.__e2e.find('h2', /^Sale Completed - #/).textContent.split('#')[1],
    );
    const order = await cloudOrder(invoice);
    await clickInReceipt('Tally Prime (Half-A4)');
    const { store } = await receiptOnScreen();

    await clickInReceipt('Print Invoice');
    await waitForDialog('Print Tax Invoice');
    await screenshotScreen(path.join(output, 'printer-gone-dialog.png'));
    await printToFirstPrinter('Print Tax Invoice');
    const invoicePdf = await takePdf(await printedFile('tally_half_a4'), 'invoice-half-a4.pdf');
    pdfToPng(invoicePdf, path.join(output, 'invoice-half-a4.png'));

    const pages = pdfPages(invoicePdf);
    assert.equal(pages.length, 1, 'one page');
    assert.ok(near(pages[0].widthMm, 210, 0.5), `page width ${pages[0].widthMm} mm`);
    assert.ok(near(pages[0].heightMm, 148.5, 0.5), `page height ${pages[0].heightMm} mm`);
    const text = pdfText(invoicePdf);
    assert.ok(text.includes(store.name.toUpperCase()), 'the store name is printed');
    assert.match(text, new RegExp(`Invoice Total:.*${Number(order.amount).toFixed(2)}`));
    assert.ok(readFileSync(home.stateFile, 'utf8').includes('"thermal"'), 'the roll printer stays');
  });
});
