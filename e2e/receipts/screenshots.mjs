// Renders the receipt dialog's prints of the sample sale into docs/screenshots/: each thermal roll
// preset and the half-A4 invoice, as the print button hands them to Chromium's print dialog.
// Usage: node e2e/receipts/screenshots.mjs
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { ReceiptHarnessPage } from './ReceiptHarnessPage.mjs';
import { buildHarness } from './harnessSite.mjs';
import { pdfToPng } from './pdfTools.mjs';
import { OUTPUTS } from './printOutputs.mjs';

const outDir = path.resolve(import.meta.dirname, '../../docs/screenshots');
const harness = await buildHarness();
const browser = await launchBrowser();
try {
  for (const [, query, , , png, pdfOptions] of OUTPUTS) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
    const receipt = new ReceiptHarnessPage(page, harness.url);
    await receipt.open(query);
    const pdf = path.join(harness.dir, png.replace(/\.png$/, '.pdf'));
    await receipt.printToPdf(pdf, pdfOptions);
    pdfToPng(pdf, path.join(outDir, png));
    await page.close();
  }
} finally {
  await browser.close();
  await harness.close();
}
