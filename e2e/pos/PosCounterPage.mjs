// Page model of the POS counter at /store/pos, driven from the keyboard as a cashier would.

export class PosCounterPage {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.search = page.getByRole('textbox', { name: 'Search products' });
    this.bill = page.getByRole('complementary', { name: 'Bill' });
    this.cartLines = this.bill.getByTestId('cart-line');
    this.netPayable = page.getByTestId('bill-net-payable');
    this.paymentDialog = page.getByRole('dialog', { name: 'Payment Confirmation & Settlement' });
    this.cashInput = page.getByLabel(/Cash Received from Customer/);
    this.receiptDialog = page.getByRole('dialog', { name: /Sale Completed/ });
    this.shortcutsDialog = page.getByRole('dialog', { name: 'POS Keyboard Shortcuts' });
    this.suggestions = page.getByRole('listbox', { name: 'Customer suggestions' });
    this.customerPhone = page.getByLabel('Mobile (SMS/Bill)');
    this.customerName = page.getByLabel('Customer Name (Walk-in)');
  }

  // `timeout` bounds the catalogue load (a large catalogue takes longer to arrive).
  async signIn({ email, password }, { timeout = 30000 } = {}) {
    await this.page.goto(`${this.serveUrl}/login`);
    await this.page.getByRole('tab', { name: /Semi-Offline/ }).click();
    await this.page.getByLabel('Email Address').fill(email);
    await this.page.getByLabel('Password').fill(password);
    await this.page.getByRole('button', { name: /Sign In to Cloud/ }).click();
    await this.page.waitForURL(/\/store\//);
    await this.open({ timeout });
  }

  async open({ timeout = 30000 } = {}) {
    await this.page.goto(`${this.serveUrl}/store/pos`);
    await this.waitReady({ timeout });
  }

  async waitReady({ timeout = 30000 } = {}) {
    await this.search.waitFor({ timeout });
  }

  // Types a code outside every input at scanner speed and closes it with Enter.
  async scan(code) {
    await this.page.evaluate(() => document.activeElement?.blur());
    await this.page.keyboard.type(code, { delay: 8 });
    await this.page.keyboard.press('Enter');
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async searchAndAdd(text) {
    await this.search.fill(text);
    await this.search.press('Enter');
  }

  async closeReceipt() {
    await this.receiptDialog.getByRole('button', { name: 'Done / New Sale' }).click();
  }

  // The first product rows of the visible grid, as the tiles show them.
  tile(name) {
    return this.page.getByTestId('product-tile').filter({ hasText: name });
  }

  // Creates an item from the counter; it goes onto the bill.
  async quickAddItem(name, price) {
    await this.page.getByTitle('Add a new item directly to stock and cart').click();
    await this.page.getByLabel('Item Name').fill(name);
    await this.page.getByLabel(/Selling Price/).fill(price);
    await this.page.getByRole('button', { name: 'Save to Stock & Add to Bill' }).click();
    await this.page.getByRole('heading', { name: /Quick Add Item/ }).waitFor({ state: 'detached' });
  }

  // Registers a customer in the directory dialog (F4) and attaches them to the bill.
  async registerCustomer(name, phone) {
    await this.press('F4');
    const dialog = this.page.getByRole('dialog', { name: 'Select / Add Customer' });
    await dialog.getByLabel('Customer Full Name:').fill(name);
    await dialog.getByLabel(/Phone Number/).fill(phone);
    await dialog.getByRole('button', { name: 'Save & Attach to Bill' }).click();
    await dialog.waitFor({ state: 'detached' });
  }

  // Completes the bill as a credit sale to the attached customer; resolves with its number.
  async sellOnCredit() {
    await this.press('F9');
    await this.paymentDialog.getByRole('button', { name: '📝 Credit/Due [4]' }).click();
    await this.paymentDialog.getByRole('button', { name: /Confirm & Complete Sale/ }).click();
    await this.receiptDialog.waitFor();
    const number = (await this.receiptDialog.getByRole('heading').textContent()).split('#')[1];
    await this.closeReceipt();
    return number.trim();
  }
}
