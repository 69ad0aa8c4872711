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

// The session keys a previous session of `user` would have left behind.
function sessionKeys(user) {
  const keys = {
    auth_token: user.isOfflineMode ? 'offline_local' : 'cloud-token',
    auth_user: JSON.stringify(user),
    auth_store: JSON.stringify({ id: 1, name: 'Corner Mart' }),
  };
  if (user.isOfflineMode) keys.vesk_operating_mode = 'total_offline';
  return Object.entries(keys).map(([name, value]) => ({ name, value }));
}

export class RoutedApp {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
  }

  // A fresh browser context; with `as`, signed in as that user: the session keys are in the
  // origin's storage before the first page loads.
  static async open(browser, baseUrl, { as } = {}) {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      // The shell's service worker would answer /api requests itself, out of page.route's reach.
      serviceWorkers: 'block',
      storageState: as
        ? { cookies: [], origins: [{ origin: baseUrl, localStorage: sessionKeys(USERS[as]) }] }
        : undefined,
    });
    return new RoutedApp(await context.newPage(), baseUrl);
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

  // The counter's search box, shown once the counter is ready.
  counterSearch() {
    return this.page.getByRole('textbox', { name: 'Search products' });
  }

  goto(path) {
    return this.page.goto(this.baseUrl + path);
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
