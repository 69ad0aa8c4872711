// Page models of the store settings, payment gateway and WhatsApp pages, and the store these
// tests register and sign in to.
import { cloudCall } from '../session/fixtures.mjs';
import { LoginScreen } from '../session/pages.mjs';

let stores = 0;

// Registers a store through the cloud's API; resolves with the owner and their cloud token.
export async function registerStore(stack, { currency = '₹' } = {}) {
  stores += 1;
  const tag = `${Date.now().toString(36)}${stores}`;
  const owner = {
    company_name: 'Sharma Kirana Store',
    name: 'Meena Sharma',
    email: `owner-${tag}@sharma.test`,
    phone: '+91 98765 43210',
    currency,
    address: '14 Station Road, Pune',
    password: 'settings-pass-1',
    password_confirmation: 'settings-pass-1',
  };
  const answer = await cloudCall(stack, 'POST', '/v1/auth/register-company', { body: owner });
  if (answer.status >= 400) throw new Error(`registration failed: ${JSON.stringify(answer.body)}`);
  return { ...owner, token: answer.body.token };
}

// Signs in through the page; `theme` is the workspace the terminal starts in.
export async function signIn(page, stack, owner, theme = 'web') {
  await page.addInitScript((id) => {
    if (!localStorage.getItem('vesk_theme')) localStorage.setItem('vesk_theme', id);
  }, theme);
  const login = new LoginScreen(page, stack.serveUrl);
  await login.open();
  await login.signIn(owner.email, owner.password);
  await page.waitForURL(/\/store\//);
}

// Opens a store page the way a person does: the side bar in the web layout, the Settings menu in
// the desktop one.
async function openFromWorkspace(page, sideLink, menuItem) {
  const link = page.getByRole('link', { name: sideLink });
  const menu = page.getByRole('menubar').getByRole('button', { name: 'Settings', exact: true });
  await link.or(menu).first().waitFor();
  if (await link.isVisible()) await link.click();
  else {
    await menu.click();
    await page.getByRole('menuitem', { name: menuItem }).click();
  }
}

class SettingsPageBase {
  constructor(page) {
    this.page = page;
    this.banner = page.getByRole('status').filter({ hasText: /saved|updated/ });
  }

  field(label) {
    return this.page.getByLabel(label, { exact: true });
  }
}

export class StoreSettingsScreen extends SettingsPageBase {
  constructor(page) {
    super(page);
    this.heading = page.getByRole('heading', { name: 'Store Profile & Currency Settings' });
    this.slip = page.locator('#thermal-calibration-slip');
  }

  async open() {
    await openFromWorkspace(this.page, /Store Settings/, /Store Configuration/);
    await this.heading.waitFor();
  }

  currencyPreset(caption) {
    return this.page.getByRole('button', { name: caption, exact: true });
  }

  rollPreset(widthMm) {
    return this.page.getByRole('button', { name: `${widthMm}mm`, exact: true });
  }

  async save() {
    await this.page.getByRole('button', { name: 'Save All Settings & Currency' }).click();
    await this.banner.waitFor();
  }
}

export class PaymentGatewayScreen extends SettingsPageBase {
  constructor(page) {
    super(page);
    this.heading = page.getByRole('heading', { name: 'Store Payment Gateway & UPI QR' });
    this.qr = page.getByRole('img', { name: 'Test QR' });
  }

  async open() {
    await openFromWorkspace(this.page, /Payment Gateway \/ UPI/, /UPI QR & Gateway Settings/);
    await this.heading.waitFor();
  }

  async save() {
    await this.page.getByRole('button', { name: 'Save Payment Settings' }).click();
    await this.banner.waitFor();
  }
}

export class WhatsAppScreen extends SettingsPageBase {
  constructor(page) {
    super(page);
    this.heading = page.getByRole('heading', { name: 'WhatsApp Automation & Reminder Hub' });
  }

  async open() {
    await openFromWorkspace(this.page, /WhatsApp Automation/, /WhatsApp Automation Setup/);
    await this.heading.waitFor();
  }

  method(name) {
    return this.page.getByRole('radio', { name });
  }

  async save() {
    await this.page.getByRole('button', { name: 'Save WhatsApp Configuration' }).click();
    await this.banner.waitFor();
  }
}

// What "Print Calibration Slip" hands to the print dialog, saved as PDF. The roll's page height
// follows the measured slip; the print style has it once it reads "<width>mm <height>mm".
export async function printSlipToPdf(page, file) {
  await page.waitForFunction(() => {
    const css = document.querySelector('[data-testid="slip-print-style"]')?.textContent ?? '';
    return /size: [\d.]+mm [\d.]+mm/.test(css);
  });
  await page.pdf({ path: file, preferCSSPageSize: true, printBackground: true });
}
