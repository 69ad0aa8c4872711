// Captures every console page and dialog as PNG files named console-<screen>.png.
import path from 'node:path';
import { ConsoleApp } from './ConsoleApp.mjs';

async function pages(app, shot) {
  const simple = [
    ['/dashboard', 'Platform Overview', 'dashboard'],
    ['/stores', 'Store Management', 'stores'],
    ['/users', 'Users & Staff Management', 'users'],
    ['/customers', 'Customer Contacts Directory', 'customers'],
    ['/products', 'All Products Catalog', 'products'],
    ['/orders', 'Sales Invoices & Receipts', 'orders'],
    ['/payouts', 'Payout & Withdrawal Requests', 'payouts'],
    ['/expenses', 'Expenses & Financial Ledger', 'expenses'],
    ['/logs', 'System Audit Trail & Sync Logs', 'logs'],
  ];
  for (const [route, heading, name] of simple) {
    await app.goto(route, heading);
    if (name !== 'dashboard') await app.waitForRows();
    await shot(name);
  }
  await app.goto('/reports', 'Business Reports & Financials');
  await app.page.getByText('Payment Methods Breakdown').waitFor();
  await shot('reports');
}

async function listDialogs(app, shot) {
  const { page } = app;
  await app.goto('/stores', 'Store Management');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Add New Store' }).click();
  await shot('store-new');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('button', { name: 'Edit Store' }).first().click();
  await shot('store-edit');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.getByLabel('Select row 1', { exact: true }).check();
  await page.getByLabel('Select row 2', { exact: true }).check();
  await shot('stores-selected');

  // The demo platform's stores have a PIN; the demo store of the store side has none.
  await app
    .rows()
    .filter({ hasNotText: 'Demo Mart' })
    .first()
    .getByRole('link', { name: 'View Full Store Details Page' })
    .click();
  await page.getByRole('tab', { name: /Store Overview/ }).waitFor();
  await shot('store-detail');
  await page.getByRole('button', { name: 'Reveal PIN' }).click();
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.getByRole('button', { name: 'Copy PIN' }).click();
  await shot('store-detail-pin');
  for (const [tab, name] of [
    [/Users & Staff/, 'users'],
    [/Products Catalog/, 'products'],
    [/Billing & Invoices/, 'invoices'],
    [/Customers/, 'customers'],
    [/Returns & Refunds/, 'returns'],
  ]) {
    await page.getByRole('tab', { name: tab }).click();
    await shot(`store-detail-${name}`);
  }

  await app.goto('/users', 'Users & Staff Management');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Add New User' }).click();
  await shot('user-new');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('button', { name: 'Edit User' }).first().click();
  await shot('user-edit');
  await page.getByRole('button', { name: 'Cancel' }).click();

  await app.goto('/customers', 'Customer Contacts Directory');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Order History' }).first().click();
  await page.getByText('Loading invoice history...').waitFor({ state: 'detached' });
  await shot('customer-history');
  await page.getByRole('button', { name: 'Close', exact: true }).last().click();

  await app.goto('/products', 'All Products Catalog');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Edit Product' }).first().click();
  await shot('product-edit');
  await page.getByRole('button', { name: 'Cancel' }).click();

  await app.goto('/orders', 'Sales Invoices & Receipts');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Receipt' }).first().click();
  await shot('order-receipt');
  await page.getByRole('button', { name: 'Close', exact: true }).last().click();

  await app.goto('/expenses', 'Expenses & Financial Ledger');
  await app.waitForRows();
  await page.getByRole('button', { name: 'Record Expense' }).click();
  await shot('expense-new');
  await page.getByRole('button', { name: 'Cancel' }).click();
}

async function settings(app, shot) {
  const { page } = app;
  await app.goto('/settings', 'System & Database Administration');
  await page.getByRole('heading', { name: /Migration Files/ }).waitFor();
  await shot('settings-database');
  await page.getByRole('button', { name: 'Run Safe Migration' }).click();
  await shot('settings-migration-dialog');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('button', { name: 'Clear Cache & Optimize' }).click();
  await page.getByRole('region', { name: 'Execution Result' }).waitFor();
  await shot('settings-execution-result');
  for (const [tab, name] of [
    ['Platform Downloads & Releases', 'downloads'],
    ['General & Regional', 'general'],
    ['SMTP Mail Gateway', 'mail'],
    ['Receipt Templates', 'receipts'],
  ]) {
    await page.getByRole('tab', { name: tab }).click();
    await shot(`settings-${name}`);
  }
}

async function storeUserNotice(browser, serveUrl, storeUser, outDir) {
  const app = await ConsoleApp.open(browser, serveUrl);
  await app.submitSignIn(storeUser);
  await app.page.waitForURL(/\/store\//);
  await app.goto('/stores');
  await app.page.getByText(/This page is for the platform operator/).waitFor();
  await app.screenshot(path.join(outDir, 'console-store-user-notice.png'));
  await app.close();
}

export async function captureConsoleScreens({ browser, serveUrl, operator, storeUser, outDir }) {
  const app = await ConsoleApp.open(browser, serveUrl);
  const shot = (name) => app.screenshot(path.join(outDir, `console-${name}.png`));
  await app.signIn(operator);
  await pages(app, shot);
  await listDialogs(app, shot);
  await settings(app, shot);
  await app.close();
  if (storeUser) await storeUserNotice(browser, serveUrl, storeUser, outDir);
}
