// Page model of the cash drawer at /store/transactions.

// "Rs. 1,234.50" -> 1234.5
export function amountOf(text) {
  const match = /(-?[\d,]+\.\d{2})/.exec(text ?? '');
  return match ? Number(match[1].replace(/,/g, '')) : NaN;
}

export class CashDrawerPage {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.heading = page.getByRole('heading', { name: 'Cash Register & Drawer Management' });
    this.table = page.getByRole('table', { name: 'Cash transactions' });
    this.message = page.getByRole('status');
    this.entryDialog = page.getByRole('dialog', { name: 'Record Cash Transaction' });
  }

  async open() {
    await this.page.goto(`${this.serveUrl}/store/transactions`);
    await this.heading.waitFor();
    await this.table.getByText('Loading cash ledger...').waitFor({ state: 'detached' });
  }

  card(title) {
    return this.page.getByRole('region', { name: title });
  }

  async balance() {
    return amountOf(
      await this.card('Cash Drawer Balance').getByRole('paragraph').first().textContent(),
    );
  }

  // Waits until the balance card shows `expected` (the list reloads after each entry).
  async waitForBalance(expected, timeout = 10000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const shown = await this.balance();
      if (Math.abs(shown - expected) < 0.005) return shown;
      if (Date.now() > deadline) throw new Error(`drawer shows ${shown}, expected ${expected}`);
      await new Promise((r) => setTimeout(r, 200));
    }
  }

  // Records an entry; a question about a cash out larger than the drawer is answered `confirm`.
  async record({ type, amount, reason }) {
    await this.page.getByRole('button', { name: 'Cash In / Cash Out' }).click();
    await this.entryDialog.waitFor();
    const label = type === 'out' ? '- Cash Out (Expense)' : '+ Cash In (Deposit)';
    await this.entryDialog.getByRole('button', { name: label }).click();
    await this.entryDialog.getByLabel(/^Amount/).fill(String(amount));
    await this.entryDialog.getByLabel('Reason / Description *').fill(reason);
    await this.entryDialog.getByRole('button', { name: 'Record Entry' }).click();
    await this.entryDialog.waitFor({ state: 'detached' });
  }
}
