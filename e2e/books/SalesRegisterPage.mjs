// Page model of the sales register at /store/sales.

export class SalesRegisterPage {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.heading = page.getByRole('heading', { name: 'Sales Invoices & Billing Register' });
    this.table = page.getByRole('table', { name: 'Invoices' });
    this.search = page.getByRole('searchbox', {
      name: 'Search by Invoice #, Customer Name, Phone...',
    });
    this.status = page.getByRole('combobox', { name: 'Payment status' });
    this.receiptDialog = page.getByRole('dialog', { name: /Sale Completed/ });
  }

  async open() {
    await this.page.goto(`${this.serveUrl}/store/sales`);
    await this.heading.waitFor();
  }

  row(invoice) {
    return this.table.getByRole('row').filter({ hasText: `#${invoice}` });
  }

  async searchFor(text) {
    await this.search.fill(text);
  }
}
