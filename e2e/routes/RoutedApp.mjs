// Page model of the application shell as the route table shows it: open a path, read where
// the router ended and which page heading is shown.
const OFFLINE_OPERATOR = {
  id: 1,
  name: 'Offline Store Operator',
  rank: 'Vendor',
  role: 'Admin',
  isOfflineMode: true,
};
const PLATFORM_OPERATOR = { id: 2, name: 'Platform Operator', rank: 'Super Admin' };

export class RoutedApp {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
  }

  static async open(browser, baseUrl, { as } = {}) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    if (as) {
      const user = as === 'platform operator' ? PLATFORM_OPERATOR : OFFLINE_OPERATOR;
      await context.addInitScript(
        (stored) => {
          localStorage.setItem('auth_token', stored.token);
          localStorage.setItem('auth_user', JSON.stringify(stored.user));
          localStorage.setItem(
            'auth_store',
            JSON.stringify({ id: 1, name: 'Corner Mart', currency: '₹' }),
          );
          if (stored.user.isOfflineMode)
            localStorage.setItem('vesk_operating_mode', 'total_offline');
        },
        { token: user.isOfflineMode ? 'offline_local' : 'cloud-token', user },
      );
    }
    return new RoutedApp(await context.newPage(), baseUrl);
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
