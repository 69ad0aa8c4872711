// The route table in a real browser against vesk-serve: redirects replace history entries, guards
// and the home redirect.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { startServe } from '../shell/serve.mjs';
import { RoutedApp } from './RoutedApp.mjs';

const screenshots = path.join(os.tmpdir(), 'vesk-e2e-routes');

describe('route table in Chromium', () => {
  let server;
  let browser;

  before(async () => {
    server = await startServe();
    browser = await launchBrowser();
    mkdirSync(screenshots, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  it('sends a visitor without a session from a store page to the sign-in page', async () => {
    const app = await RoutedApp.open(browser, server.url);
    await app.goto('/store/products');
    await app.waitForPath('/login');
    await app.heading('Vesk Retail Terminal').waitFor();
    await app.close();
  });

  it('an unknown path lands a store user on the counter, and back skips both redirects', async () => {
    const app = await RoutedApp.open(browser, server.url, { as: 'offline operator' });
    await app.goto('/store/about');
    await app.heading('Vesk Desktop Suite').waitFor();
    await app.goto('/no/such/page');
    await app.waitForPath('/store/pos');
    await app.counterSearch().waitFor();
    await app.screenshot(path.join(screenshots, 'counter-after-unknown-path.png'));
    await app.back();
    await app.waitForPath('/store/about');
    await app.close();
  });

  it('/store opens the store dashboard in the store layout', async () => {
    const app = await RoutedApp.open(browser, server.url, { as: 'offline operator' });
    await app.goto('/store');
    await app.waitForPath('/store/dashboard');
    await app.heading('Quick Workflows').waitFor();
    await app.close();
  });

  it('shows only the spinner while the session check runs, then signs out on a 401', async () => {
    const app = await RoutedApp.open(browser, server.url, { as: 'store owner' });
    const answerSessionCheck = await app.holdSessionCheck();
    await app.goto('/store/sales');
    await app.sessionSpinner().waitFor();
    assert.equal(await app.heading('Sales & Invoices').count(), 0);
    await app.screenshot(path.join(screenshots, 'session-check-spinner.png'));
    answerSessionCheck(401, { status: 'error', message: 'Unauthenticated.' });
    await app.waitForPath('/login');
    await app.heading('Vesk Retail Terminal').waitFor();
    const session = await app.page.evaluate(() => localStorage.getItem('auth_token'));
    assert.equal(session, null);
    await app.close();
  });

  it('the platform operator sees the console dashboard at / with the address unchanged', async () => {
    const app = await RoutedApp.open(browser, server.url, { as: 'platform operator' });
    await app.goto('/');
    await app.heading('Platform Overview').waitFor();
    assert.equal(app.path(), '/');
    await app.screenshot(path.join(screenshots, 'console-at-root.png'));
    await app.close();
  });
});
