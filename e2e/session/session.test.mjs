// Sign-in, registration, total-offline start, a cloud outage while signed in, and the theme
// switch, in Chromium against vesk-serve and vesk-cloud. Synchronisation: e2e/pos/sync.test.mjs.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { cloudCall, startSessionSuite, uniqueCompany } from './fixtures.mjs';
import { LoginScreen, RegisterScreen, StoreWorkspace } from './pages.mjs';

let suite;
before(async () => {
  suite = await startSessionSuite();
});
after(() => suite?.close());

const pathOf = (page) => new URL(page.url()).pathname;

describe('cloud session', () => {
  it('registers a company, signs out and signs in again', async () => {
    const { context, page } = await suite.newPage();
    const company = uniqueCompany();
    const register = new RegisterScreen(page, suite.stack.serveUrl);
    await register.open();
    await register.register(company);
    await page.waitForURL('**/store/dashboard');
    const storeRecord = await page.evaluate(() => JSON.parse(localStorage.getItem('auth_store')));
    assert.equal(storeRecord.name, company.company);
    assert.equal(storeRecord.currency, '৳');

    const workspace = new StoreWorkspace(page);
    await workspace.signOut();
    await page.waitForURL('**/login');
    assert.equal(await page.evaluate(() => localStorage.getItem('auth_token')), null);

    const login = new LoginScreen(page, suite.stack.serveUrl);
    await login.signIn(company.email, company.password);
    await page.waitForURL('**/store/dashboard');
    await context.close();
  });

  it("shows the cloud's own message for a wrong password and stores nothing", async () => {
    const { context, page } = await suite.newPage();
    const expected = await cloudCall(suite.stack, 'POST', '/v1/auth/login', {
      body: { email: suite.stack.demo.email, password: 'not-the-password' },
    });
    assert.equal(expected.status >= 400, true);
    const message = expected.body.message || expected.body.errors.email[0];

    const login = new LoginScreen(page, suite.stack.serveUrl);
    await login.open();
    await login.signIn(suite.stack.demo.email, 'not-the-password');
    await login.alert.waitFor();
    assert.equal((await login.alert.textContent()).trim(), message);
    assert.equal(pathOf(page), '/login');
    assert.equal(await page.evaluate(() => localStorage.getItem('auth_token')), null);
    await context.close();
  });

  it('keeps the session across a reload while the cloud is down', async () => {
    const { context, page } = await suite.newPage();
    const login = new LoginScreen(page, suite.stack.serveUrl);
    await login.open();
    await login.signIn(suite.stack.demo.email, suite.stack.demo.password);
    await page.waitForURL('**/store/dashboard');

    await suite.stack.stopCloud();
    try {
      await page.reload();
      await page.getByText('STATUS: READY').waitFor();
      assert.equal(pathOf(page), '/store/dashboard');
      assert.notEqual(await page.evaluate(() => localStorage.getItem('auth_token')), null);
    } finally {
      await suite.stack.startCloud();
    }
    await context.close();
  });
});

describe('total-offline terminal', () => {
  it('lands on the counter with the local engine badge and sends nothing to the cloud', async () => {
    const { context, page } = await suite.newPage({ theme: 'web' });
    const cloudRequests = [];
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.startsWith('/api/')) cloudRequests.push(request.url());
    });
    const login = new LoginScreen(page, suite.stack.serveUrl);
    await login.open();
    await login.launchOffline();
    await page.waitForURL('**/store/pos');
    const workspace = new StoreWorkspace(page);
    await workspace.badge('Total Offline (Local Engine)').waitFor();
    // Let the counter load its catalogue and the sync timer settle.
    await page.waitForTimeout(1000);
    assert.deepEqual(cloudRequests, []);
    assert.equal(
      await page.evaluate(() => localStorage.getItem('vesk_operating_mode')),
      'total_offline',
    );
    await context.close();
  });
});

describe('workspace theme', () => {
  it('switches from the desktop-software layout to the web layout without a reload', async () => {
    const { context, page } = await suite.newPage();
    const login = new LoginScreen(page, suite.stack.serveUrl);
    await login.open();
    await login.signIn(suite.stack.demo.email, suite.stack.demo.password);
    await page.waitForURL('**/store/dashboard');
    const workspace = new StoreWorkspace(page);
    await workspace.menuBar.waitFor();
    await page.evaluate(() => {
      window.__sameDocument = true;
    });

    await workspace.chooseWebThemeFromMenu();
    await workspace.sideNav.waitFor();
    assert.equal(await workspace.menuBar.count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('vesk_theme')), 'web');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'web');
    assert.equal(await page.evaluate(() => window.__sameDocument), true);
    assert.equal(pathOf(page), '/store/dashboard');
    await context.close();
  });
});
