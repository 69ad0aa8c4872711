// Page models of the sign-in, registration and store workspace screens.

export class LoginScreen {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
    this.alert = page.getByRole('alert');
  }

  async open() {
    await this.page.goto(`${this.baseUrl}/login`);
  }

  async chooseTotalOffline() {
    await this.page.getByRole('tab', { name: '1. Total Offline' }).click();
  }

  async chooseSemiOffline() {
    await this.page.getByRole('tab', { name: '2. Semi-Offline' }).click();
  }

  async launchOffline() {
    await this.chooseTotalOffline();
    await this.page.getByRole('button', { name: /Launch Offline POS/ }).click();
  }

  async signIn(email, password) {
    await this.chooseSemiOffline();
    await this.page.getByLabel('Email Address').fill(email);
    await this.page.getByLabel('Password').fill(password);
    await this.page.getByRole('button', { name: /Sign In to Cloud/ }).click();
  }
}

export class RegisterScreen {
  constructor(page, baseUrl) {
    this.page = page;
    this.baseUrl = baseUrl;
    this.alert = page.getByRole('alert');
  }

  async open() {
    await this.page.goto(`${this.baseUrl}/register`);
  }

  async register({
    company,
    owner,
    email,
    phone = '',
    currency = '₹',
    address = '',
    password,
    confirmation = password,
  }) {
    const field = (label) => this.page.getByLabel(label, { exact: false });
    await field('Store / Company Name').fill(company);
    await field('Owner Full Name').fill(owner);
    await field('Email Address').fill(email);
    await field('Phone Number').fill(phone);
    await this.page.getByLabel('Currency').selectOption(currency);
    await field('Store Address / City').fill(address);
    await this.page.getByLabel(/^Password/).fill(password);
    await field('Confirm Password').fill(confirmation);
    await this.page.getByRole('button', { name: /Create Account & Start Free/ }).click();
  }
}

// The store workspace in either layout.
export class StoreWorkspace {
  constructor(page) {
    this.page = page;
    this.menuBar = page.getByRole('menubar');
    this.sideNav = page.getByRole('navigation', { name: 'Store navigation' });
  }

  async signOut() {
    // The workspace's code loads on first use: wait for either layout before choosing.
    await this.menuBar.or(this.sideNav).first().waitFor();
    if (await this.menuBar.isVisible()) {
      await this.page.getByRole('button', { name: 'File' }).click();
      await this.page.getByRole('menuitem', { name: 'Exit / Sign Out' }).click();
    } else {
      await this.page.getByRole('button', { name: 'Sign Out' }).click();
    }
  }

  async chooseWebThemeFromMenu() {
    await this.page.getByRole('button', { name: 'Themes' }).click();
    await this.page.getByRole('menuitem', { name: 'Modern Web Theme' }).click();
  }

  badge(text) {
    return this.page.getByText(text, { exact: true });
  }
}
