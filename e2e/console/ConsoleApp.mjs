// Page model of the platform console: sign-in as the operator, the shared data table, dialogs,
// and the browser's confirm and alert boxes.

export class ConsoleApp {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.boxes = [];
    this.answerConfirms = true;
    page.on('dialog', async (dialog) => {
      this.boxes.push({ type: dialog.type(), message: dialog.message() });
      if (dialog.type() === 'confirm' && !this.answerConfirms) await dialog.dismiss();
      else await dialog.accept();
    });
  }

  static async open(browser, serveUrl) {
    const context = await browser.newContext({
      viewport: { width: 1440, height: 900 },
      serviceWorkers: 'block',
    });
    return new ConsoleApp(await context.newPage(), serveUrl);
  }

  close() {
    return this.page.context().close();
  }

  // Fills and sends the cloud sign-in form; where it leads is up to the caller.
  async submitSignIn({ email, password }) {
    await this.page.goto(`${this.serveUrl}/login`);
    await this.page.getByRole('tab', { name: /Semi-Offline/ }).click();
    await this.page.getByLabel('Email Address').fill(email);
    await this.page.getByLabel('Password').fill(password);
    await this.page.getByRole('button', { name: /Sign In to Cloud/ }).click();
  }

  // Signs in as the platform operator, who lands on the console dashboard.
  async signIn(credentials) {
    await this.submitSignIn(credentials);
    await this.page.waitForURL((url) => url.pathname === '/dashboard');
  }

  // Opens a console path through the side navigation's router (no reload) or by address.
  async goto(path, heading) {
    await this.page.goto(`${this.serveUrl}${path}`);
    if (heading) await this.heading(heading).waitFor();
  }

  heading(name) {
    return this.page.getByRole('heading', { name, exact: true, level: 1 });
  }

  dialog(name) {
    return this.page.getByRole('dialog', { name });
  }

  // The last browser box (confirm or alert) shown, and everything shown since `mark()`.
  mark() {
    this.boxes = [];
  }

  lastBox() {
    return this.boxes.at(-1)?.message;
  }

  // The message of the first box since mark() that matches, skipping the first `after` boxes.
  async waitForBox(pattern, { after = 0, timeout = 10000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = this.boxes.slice(after).find((box) => pattern.test(box.message));
      if (found) return found.message;
      if (Date.now() > deadline)
        throw new Error(`no box matching ${pattern}: ${JSON.stringify(this.boxes)}`);
      await this.page.waitForTimeout(100);
    }
  }

  // The data table of the page.
  get table() {
    return this.page.locator('table').first();
  }

  rows() {
    return this.table.locator('tbody tr');
  }

  row(text) {
    return this.rows().filter({ hasText: text });
  }

  async waitForRows() {
    await this.page.getByText('Loading records...').waitFor({ state: 'detached' });
  }

  async search(text) {
    await this.page.getByRole('searchbox', { name: 'Search records' }).fill(text);
    await this.waitForRows();
  }

  async filter(label, optionLabel) {
    await this.page.getByLabel(`${label}:`, { exact: true }).selectOption({ label: optionLabel });
    await this.waitForRows();
  }

  card(key) {
    return this.page.getByTestId(`card-${key}`);
  }

  screenshot(file) {
    return this.page.screenshot({ path: file });
  }
}

// "₹1,234.50" or "-₹12.00" as a number.
export function amountOf(text) {
  const negative = text.trim().startsWith('-');
  const digits = text.replace(/[^0-9.]/g, '');
  return (negative ? -1 : 1) * Number(digits);
}
