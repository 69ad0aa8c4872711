// Page model of the receipt print harness: the receipt dialog of a sale over a stand-in page.
export class ReceiptHarnessPage {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
  }

  // Renders `sale` ({ order, store }) instead of the built-in sample.
  async useSale(sale) {
    await this.page.addInitScript((data) => {
      window.__receiptSale = data;
    }, sale);
  }

  async open(query) {
    await this.page.goto(`${this.baseUrl}/e2e/receipts/harness/index.html?${query}`);
    await this.page.locator('#printable-invoice').waitFor();
    // The roll's page height follows the measured receipt; wait until it has been measured.
    await this.page.waitForFunction(() => {
      const css = document.querySelector('[data-testid="receipt-print-style"]')?.textContent;
      return css !== undefined && !/size: [\d.]+mm auto/.test(css);
    });
  }

  // What the print button hands to the browser's print dialog, saved as PDF.
  async printToPdf(file, options = {}) {
    await this.page.pdf({ path: file, preferCSSPageSize: true, printBackground: true, ...options });
  }
}
