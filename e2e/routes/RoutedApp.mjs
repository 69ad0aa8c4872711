// Page model of the application shell as the route table shows it: open a path, read where
// the router ended and which page heading is shown.
const OFFLINE_OPERATOR = {
  id: 1,
  name: 'Offline Store Operator',
  rank: 'Vendor',
  role: 'Admin',
  isOfflineMode: true,
};
const USERS = {
  'offline operator': OFFLINE_OPERATOR,
  'store owner': { id: 3, name: 'Store Owner', rank: 'Admin', store_id: 1 },
  'platform operator': { id: 2, name: 'Platform Operator', rank: 'Super Admin' },
};

export class RoutedApp {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
  }

  // A fresh browser context; with `as`, signed in as that user by seeding the session keys
  // from the sign-in page, the way a previous session would have left them.
  static async open(browser, baseUrl, { as } = {}) {
    // The shell's service worker would answer /api requests itself, out of page.route's reach.
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      serviceWorkers: 'block',
    });
    const app = new RoutedApp(await context.newPage(), baseUrl);
    if (as) {
      await app.goto('/login');
      await app.page.evaluate((user) => {
        localStorage.setItem('auth_token', user.isOfflineMode ? 'offline_local' : 'cloud-token');
        localStorage.setItem('auth_user', JSON.stringify(user));
        localStorage.setItem('auth_store', JSON.stringify({ id: 1, name: 'Corner Mart' }));
        if (user.isOfflineMode) localStorage.setItem('vesk_operating_mode', 'total_offline');
      }, USERS[as]);
    }
    return app;
  }

  // Holds the session check's GET /v1/auth/me until the returned function answers it.
  async holdSessionCheck() {
    let answer;
    const held = new Promise((resolve) => (answer = resolve));
    await this.page.route('**/api/v1/auth/me', async (route) => {
      const { status, body } = await held;
      await route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(body) });
    });
    return (status, body) => answer({ status, body });
  }

  sessionSpinner() {
    return this.page.getByRole('status', { name: 'Checking session' });
  }

  async goto(path) {
    await this.page.goto(this.baseUrl + path);
    await this.page.waitForLoadState('networkidle');
  }

  path() {
    return new URL(this.page.url()).pathname;
  }

  async waitForPath(path) {
    await this.page.waitForURL((url) => url.pathname === path);
  }

  heading(name) {
    return this.page.getByRole('heading', { name, exact: true });
  }

  async back() {
    await this.page.goBack();
  }

  screenshot(file) {
    return this.page.screenshot({ path: file });
  }

  close() {
    return this.page.context().close();
  }
}
