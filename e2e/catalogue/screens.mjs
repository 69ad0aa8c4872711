// Page models of the product catalogue and of categories and brands, and the sign-in to the
// demo store they work on.

// Signs in to the cloud through the sign-in page and waits for the store workspace.
export async function signIn(page, serveUrl, { email, password }) {
  await page.goto(`${serveUrl}/login`);
  await page.getByRole('tab', { name: /Semi-Offline/ }).click();
  await page.getByLabel('Email Address').fill(email);
  await page.getByLabel('Password').fill(password);
  await page.getByRole('button', { name: /Sign In to Cloud/ }).click();
  await page.waitForURL(/\/store\//);
}

export class ProductCatalogScreen {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.heading = page.getByRole('heading', { name: 'Product Inventory & Catalogs' });
    this.search = page.getByRole('searchbox', { name: 'Search products' });
    this.table = page.getByRole('region', { name: 'Products' });
    this.rows = this.table.locator('tbody tr');
    this.banner = page.getByRole('status');
    this.dialog = page.getByRole('dialog');
  }

  async open() {
    await this.page.goto(`${this.serveUrl}/store/products`);
    await this.heading.waitFor();
  }

  row(name) {
    return this.rows.filter({ hasText: name });
  }

  // The names of the rows shown, each with its pending tag when it has one.
  async rowNames() {
    return this.rows.evaluateAll((rows) =>
      rows.map((row) => row.cells[1]?.textContent ?? row.textContent),
    );
  }

  field(label) {
    return this.dialog.getByLabel(label, { exact: true });
  }

  get unit() {
    return this.dialog.getByLabel(/Unit of Measure/);
  }

  // Fills the form (opened first for a new product) with `fields`: label -> text, plus `unit`.
  async fillForm(fields) {
    for (const [label, text] of Object.entries(fields)) {
      if (label === 'unit') continue;
      const control = this.field(label);
      if ((await control.evaluate((el) => el.tagName)) === 'SELECT')
        await control.selectOption({ label: text });
      else await control.fill(text);
    }
    if (fields.unit) await this.unit.selectOption(fields.unit);
  }

  async addProduct(fields) {
    await this.page.getByRole('button', { name: 'Add New Product' }).click();
    await this.fillForm(fields);
    await this.dialog.getByRole('button', { name: 'Save Product' }).click();
  }
}

export class CategoriesScreen {
  constructor(page, serveUrl) {
    this.page = page;
    this.serveUrl = serveUrl;
    this.heading = page.getByRole('heading', { name: 'Categories & Brands Management' });
    this.rows = page.locator('tbody tr');
  }

  async open() {
    await this.page.goto(`${this.serveUrl}/store/categories`);
    await this.heading.waitFor();
  }

  switchTo(kind) {
    return this.page.getByRole('button', { name: new RegExp(`^${kind} \\(`) }).click();
  }
}
