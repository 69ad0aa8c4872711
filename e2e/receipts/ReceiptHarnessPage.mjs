// Page model of the receipt print harness: the receipt dialog of the sample sale over a
// stand-in page.

// The roll's page height follows the measured receipt; waits until it has been measured.
export function waitForMeasuredRoll(page) {
  return page.waitForFunction(() => {
    const css = document.querySelector('[data-testid="receipt-print-style"]')?.textContent;
    return css !== undefined && !/size: [\d.]+mm auto/.test(css);
  });
}

export class ReceiptHarnessPage {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
  }

  async open(query) {
    await this.page.goto(`${this.baseUrl}/e2e/receipts/harness/index.html?${query}`);
    await this.page.locator('#printable-invoice').waitFor();
    await waitForMeasuredRoll(this.page);
  }

  // What the print button hands to the browser's print dialog, saved as PDF.
  async printToPdf(file, options = {}) {
    await this.page.pdf({ path: file, preferCSSPageSize: true, printBackground: true, ...options });
  }
}
