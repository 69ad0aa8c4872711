// The store dashboard as a person reads it: the four cards' figures and the quick links.
export class DashboardScreen {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.workflows = page.getByRole('heading', { name: 'Quick Workflows' });
  }

  async open() {
    await this.page.goto(`${this.serveUrl}/store/dashboard`);
    await this.workflows.waitFor();
  }

  card(title) {
    return this.page.getByRole('listitem', { name: title });
  }

  async figure(title) {
    return (await this.card(title).locator('[data-figure]').textContent()).trim();
  }

  // The money figure's amount: "৳ 1250.00" -> 1250.
  async amount(title) {
    return Number((await this.figure(title)).split(' ').at(-1));
  }
}
