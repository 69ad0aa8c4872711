// Prints receipts to PDF in Chromium, as the print button does, and checks the paper and the text
// block: the receipt of a sale completed at the real counter, and the receipt dialog over the
// sample sale for each thermal roll preset and the half-A4 invoice. The PNG renderings go to a
// temporary folder (screenshots.mjs updates the documentation's).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { binDir, startStack } from '../support/stack.mjs';
import { cloudSession } from '../pos/cloudApi.mjs';
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { ReceiptHarnessPage, waitForMeasuredRoll } from './ReceiptHarnessPage.mjs';
import { buildHarness } from './harnessSite.mjs';
import { OUTPUTS } from './printOutputs.mjs';
import { pdfPages, pdfText, pdfToPng, pdfWords } from './pdfTools.mjs';

const near = (a, b, tolerance) => Math.abs(a - b) <= tolerance;

// The rightmost printing of each text: the amount column rather than the rate of the same value.
function amountWords(words, texts) {
  return texts.map((text) => {
    const found = words.filter((w) => w.text === text);
    assert.ok(found.length > 0, `"${text}" is printed`);
    return found.reduce((a, b) => (b.xMax > a.xMax ? b : a));
  });
}

describe('printed receipts and invoices', () => {
  let harness;
  let browser;

  before(async () => {
    harness = await buildHarness();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await harness?.close();
  });

  const stackBuilt = ['vesk-cloud', 'vesk-serve'].every((f) => existsSync(path.join(binDir, f)));

  it(
    'prints the receipt of a sale completed at the counter',
    { skip: !stackBuilt && `no binaries in ${binDir}` },
    async () => {
      const stack = await startStack({ seedDemo: 20 });
      const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
      try {
        const cloud = await cloudSession(stack.cloudUrl, stack.demo);
        const [first, second] = (await cloud.products()).filter(
          (p) => Number(p.stock) >= 5 && p.barcode,
        );
        const counter = new PosCounterPage(await context.newPage(), stack.serveUrl);
        await counter.signIn(stack.demo);
        await counter.scan(first.barcode);
        await counter.cartLines.first().waitFor();
        await counter.scan(second.barcode);
        await counter.scan(second.barcode);
        const quantities = counter.cartLines.getByTestId('cart-line-quantity');
        await quantities.filter({ hasText: '2' }).waitFor();
        await counter.press('F9');
        await counter.paymentDialog.waitFor();
        await counter.press('F9');
        await counter.receiptDialog.waitFor();
        const invoice = (await counter.receiptDialog.getByRole('heading').textContent()).split(
          '#',
        )[1];
        const order = (await cloud.orders(invoice)).find((o) => o.inv_id === invoice);
        const store = await counter.page.evaluate(() =>
          JSON.parse(localStorage.getItem('auth_store')),
        );
        await waitForMeasuredRoll(counter.page);
        const pdf = path.join(harness.dir, 'counter-sale.pdf');
        await counter.page.pdf({ path: pdf, preferCSSPageSize: true, printBackground: true });

        const pages = pdfPages(pdf);
        assert.equal(pages.length, 1);
        assert.ok(near(pages[0].widthMm, 80, 0.5), `page width ${pages[0].widthMm} mm`);
        const text = pdfText(pdf);
        // A long item name wraps in its column, so each of its words is looked for.
        const nameWords = `${first.name} ${second.name}`.split(' ');
        for (const printed of [
          store.name.toUpperCase(),
          `Inv: #${invoice}`,
          ...nameWords,
          store.receipt_footer,
        ]) {
          assert.ok(text.includes(printed), `"${printed}" is printed`);
        }
        assert.match(text, new RegExp(`NET TOTAL:.*${Number(order.amount).toFixed(2)}`));
        assert.match(text, new RegExp(`Paid \\(Cash\\):.*${Number(order.paid).toFixed(2)}`));
      } finally {
        await context.close();
        await stack.close();
      }
    },
  );

  for (const [name, query, paperMm, rightEdgeMm, png, pdfOptions] of OUTPUTS) {
    it(`prints the ${name} on one ${paperMm} mm wide page`, async () => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
      try {
        const receipt = new ReceiptHarnessPage(page, harness.url);
        await receipt.open(query);
        const pdf = path.join(harness.dir, png.replace(/\.png$/, '.pdf'));
        await receipt.printToPdf(pdf, pdfOptions);
        pdfToPng(pdf, path.join(harness.dir, png));

        const pages = pdfPages(pdf);
        assert.equal(pages.length, 1, 'the document fits one page');
        assert.ok(near(pages[0].widthMm, paperMm, 0.5), `page width ${pages[0].widthMm} mm`);

        const text = pdfText(pdf);
        const words = pdfWords(pdf);
        assert.match(text, /CORNER MART GROCERIES/i);
        assert.ok(
          words.every((w) => w.xMin >= 0 && w.xMax <= paperMm),
          'no text off the page',
        );

        if (rightEdgeMm === null) {
          for (const label of ['Grand Total:', 'Invoice Total:', 'Authorised Signatory']) {
            assert.ok(text.includes(label), `"${label}" is printed`);
          }
          assert.match(text, /INR One Thousand Eight Hundred and Eighty Two Only/);
          assert.match(text, /Subject to local jurisdiction\./);
          const amounts = amountWords(words, ['1298.00', '427.50', '99.00']);
          assert.ok(
            amounts.every((w) => near(w.xMax, amounts[0].xMax, 0.3)),
            'amounts aligned',
          );
        } else {
          for (const label of ['NET TOTAL:', 'Thank you, visit again!', 'Generated by Vesk']) {
            assert.ok(text.includes(label), `"${label}" is printed`);
          }
          // Nothing spills past the printable block, and every amount ends at its right margin.
          assert.ok(
            words.every((w) => w.xMax <= rightEdgeMm + 0.5),
            `text within ${rightEdgeMm} mm`,
          );
          const amounts = amountWords(words, ['1298.00', '427.50', 'Rs.1882.72', 'Rs.1500.00']);
          for (const amount of amounts) {
            assert.ok(near(amount.xMax, rightEdgeMm, 0.6), `${amount.text} ends at ${amount.xMax}`);
          }
        }
      } finally {
        await page.close();
      }
    });
  }
});
