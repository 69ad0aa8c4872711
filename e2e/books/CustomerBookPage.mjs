// Page model of the customer book at /store/dues (also /store/customers).

export class CustomerBookPage {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.heading = page.getByRole('heading', { name: 'Customer Management & Khata Dues' });
    this.table = page.getByRole('table', { name: 'Customers' });
    this.search = page.getByRole('searchbox', { name: 'Search by Customer Name, Phone, Email...' });
    this.onlyDue = page.getByRole('checkbox', { name: 'Pending Dues Only' });
    this.message = page.getByRole('status');
    this.collectDialog = page.getByRole('dialog', { name: 'Record Due Payment' });
    this.ledgerDialog = page.getByRole('dialog', { name: 'Customer Khata Ledger' });
    this.newCustomerDialog = page.getByRole('dialog', { name: 'Register New Customer' });
  }

  async open(route = 'dues') {
    await this.page.goto(`${this.serveUrl}/store/${route}`);
    await this.heading.waitFor();
  }

  row(name) {
    return this.table.getByRole('row').filter({ hasText: name });
  }

  card(title) {
    return this.page.getByRole('region', { name: title });
  }

  async searchFor(text) {
    await this.search.fill(text);
  }

  // Collects `amount` (the preset whole due when not given) by `method` ("Cash", "UPI", ...).
  async collect(name, { amount, method = 'Cash', note } = {}) {
    await this.row(name).getByRole('button', { name: 'Collect Due' }).click();
    await this.collectDialog.waitFor();
    if (amount !== undefined)
      await this.collectDialog.getByLabel(/Amount to Collect/).fill(String(amount));
    await this.collectDialog.getByLabel('Payment Method').selectOption(method);
    if (note !== undefined) await this.collectDialog.getByLabel('Notes / Remarks').fill(note);
    await this.collectDialog.getByRole('button', { name: 'Confirm Payment' }).click();
    await this.collectDialog.waitFor({ state: 'detached' });
  }

  async openLedger(name) {
    await this.row(name).getByRole('button', { name: 'View Khata Ledger' }).click();
    await this.ledgerDialog.waitFor();
    await this.ledgerDialog.getByText('Loading ledger entries...').waitFor({ state: 'detached' });
  }

  ledgerRows(section) {
    return this.ledgerDialog.getByRole('table', { name: section }).getByRole('row');
  }

  async closeLedger() {
    await this.ledgerDialog.getByRole('button', { name: 'Close', exact: true }).click();
  }
}
