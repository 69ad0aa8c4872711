// Prints the receipt dialog of a completed sale to PDF in Chromium, as the print button does,
// for each thermal roll preset and the half-A4 invoice, and checks the paper and the text block.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { binDir, startStack } from '../support/stack.mjs';
import { completeCloudSale } from './cloudSale.mjs';
import { ReceiptHarnessPage } from './ReceiptHarnessPage.mjs';
import { pdfPages, pdfText, pdfToPng, pdfWords } from './pdfTools.mjs';
import { serveFolder } from './staticServer.mjs';

const repoRoot = path.resolve(import.meta.dirname, '../..');
const screenshots = path.join(repoRoot, 'docs/screenshots');

// [name, harness query, paper mm, right edge of the text block in mm, PNG, pdf options]
const OUTPUTS = [
  ['58 mm roll', 'preset=58', 58, 48 - 1, 'receipt-58mm.png', {}],
  ['72 mm roll', 'preset=72', 72, 64 - 1.5, 'receipt-72mm.png', {}],
  ['80 mm roll', 'preset=80', 80, 72 - 2, 'receipt-80mm.png', {}],
  // Half an A4 sheet is an A5 sheet on its side.
  [
    'half-A4 invoice',
    'format=tally_half_a4',
    210,
    null,
    'invoice-half-a4.png',
    { format: 'A5', landscape: true },
  ],
];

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
  let tmp;
  let server;
  let browser;

  before(async () => {
    tmp = mkdtempSync(path.join(os.tmpdir(), 'receipts-print-'));
    execFileSync(
      'npx',
      [
        'vite',
        'build',
        '--config',
        'e2e/receipts/vite.config.mjs',
        '--outDir',
        path.join(tmp, 'site'),
      ],
      { cwd: repoRoot, stdio: 'ignore' },
    );
    server = await serveFolder(path.join(tmp, 'site'));
    browser = await launchBrowser();
    mkdirSync(screenshots, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
    if (tmp) rmSync(tmp, { recursive: true, force: true });
  });

  const stackBuilt = ['vesk-cloud', 'vesk-serve'].every((f) => existsSync(path.join(binDir, f)));

  it(
    'prints the receipt of a sale completed through the cloud',
    { skip: !stackBuilt && `no binaries in ${binDir}` },
    async () => {
      const stack = await startStack({ seedDemo: 5 });
      const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
      try {
        const sale = await completeCloudSale(stack);
        const harness = new ReceiptHarnessPage(page, server.url);
        await harness.useSale({ order: sale.order, store: sale.store });
        await harness.open('preset=80');
        assert.ok(await page.getByRole('button', { name: 'WhatsApp Invoice' }).isVisible());
        const pdf = path.join(tmp, 'cloud-sale.pdf');
        await harness.printToPdf(pdf);

        assert.equal(pdfPages(pdf).length, 1);
        const text = pdfText(pdf);
        const cur = sale.store.currency;
        for (const printed of [
          sale.store.name.toUpperCase(),
          `Inv: #${sale.sent.inv_id}`,
          'Cust: Ravi Patil',
          `${cur}${sale.sent.amount.toFixed(2)}`,
          `${cur}${sale.sent.paid.toFixed(2)}`,
          `${cur}${sale.sent.due.toFixed(2)}`,
          sale.store.receipt_footer,
        ]) {
          assert.ok(text.includes(printed), `"${printed}" is printed`);
        }
        assert.match(text, /NET TOTAL:/);
        assert.match(text, /BALANCE DUE:/);
        for (const line of sale.sent.items) assert.ok(text.includes(line.total.toFixed(2)));
      } finally {
        await page.close();
        await stack.close();
      }
    },
  );

  for (const [name, query, paperMm, rightEdgeMm, png, pdfOptions] of OUTPUTS) {
    it(`prints the ${name} on one ${paperMm} mm wide page`, async () => {
      const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
      try {
        const harness = new ReceiptHarnessPage(page, server.url);
        await harness.open(query);
        const pdf = path.join(tmp, png.replace(/\.png$/, '.pdf'));
        await harness.printToPdf(pdf, pdfOptions);
        pdfToPng(pdf, path.join(screenshots, png));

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
