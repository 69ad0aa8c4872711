// Captures the product catalogue (list, form with a standard unit, form with a custom unit) and
// categories and brands, with the demo store's data, in both store layouts, the desktop one as
// the desktop program shows it.
// Usage: node e2e/catalogue/screenshots.mjs [folder]   (default: a new folder under the system's
// temporary folder; binaries from $VESK_BIN_DIR, default out/)
import { mkdirSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { CategoriesScreen, ProductCatalogScreen, signIn } from './screens.mjs';

// Buttons change colour over 150 ms; a picture taken sooner shows them half-way.
const TRANSITION_MS = 300;

const outDir = process.argv[2] || mkdtempSync(path.join(os.tmpdir(), 'vesk-catalogue-screens-'));
mkdirSync(outDir, { recursive: true });

async function capture(browser, stack, theme) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript((id) => localStorage.setItem('vesk_theme', id), theme);
  if (theme === 'csharp') await page.addInitScript(() => (window.isVeskDesktop = true));
  await signIn(page, stack.serveUrl, stack.demo);
  const shot = async (name) => {
    await page.waitForTimeout(TRANSITION_MS);
    await page.screenshot({ path: path.join(outDir, `${name}-${theme}.png`) });
  };

  const products = new ProductCatalogScreen(page, stack.serveUrl);
  await products.open();
  await products.row('Basmati Rice').first().waitFor();
  await shot('products');

  await products.row('Green Tea').first().getByRole('button', { name: 'Edit' }).click();
  await products.dialog.waitFor();
  await shot('product-form');
  await page.getByRole('button', { name: 'Cancel' }).click();

  await page.getByRole('button', { name: 'Add New Product' }).click();
  await products.fillForm({
    'Product Title / Name *': 'Miniket Rice 50 kg',
    'Selling Price *': '3250',
    'Initial Stock Count': '12',
  });
  await products.dialog.getByRole('button', { name: '+ Custom Unit' }).click();
  await products.unit.fill('বস্তা');
  await shot('product-form-custom-unit');
  await page.getByRole('button', { name: 'Cancel' }).click();

  const categories = new CategoriesScreen(page, stack.serveUrl);
  await categories.open();
  await categories.rows.filter({ hasText: 'Beverages' }).waitFor();
  await shot('categories');
  await categories.switchTo('Brands');
  await categories.rows.filter({ hasText: 'Orchard' }).waitFor();
  await shot('brands');
  await context.close();
}

const stack = await startStack({ seedDemo: 60 });
const browser = await launchBrowser();
try {
  for (const theme of ['csharp', 'web']) await capture(browser, stack, theme);
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await stack.close();
}
