// Page models of the help centre and the about page, and the store these tests sign in to.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import bengali from '../../resources/js/store/help/manual.bn.js';
import english from '../../resources/js/store/help/manual.en.js';
import hindi from '../../resources/js/store/help/manual.hi.js';
import { cloudCall } from '../session/fixtures.mjs';
import { LoginScreen } from '../session/pages.mjs';

export const MANUALS = { bn: bengali, en: english, hi: hindi };
const LANGUAGE_LABELS = { bn: 'বাংলা', en: 'English', hi: 'हिन्दी' };

// The version the native build gives the program: the CMake project version.
export function projectVersion() {
  const cmake = readFileSync(path.resolve(import.meta.dirname, '../../CMakeLists.txt'), 'utf8');
  return cmake.match(/project\(\w+ VERSION ([\d.]+)/)[1];
}

// Registers a Bangladeshi store through the cloud's API and signs in to it through the page.
export async function signInToNewStore(page, stack, theme) {
  await page.addInitScript((id) => localStorage.setItem('vesk_theme', id), theme);
  const tag = `${Date.now().toString(36)}${Math.floor(Math.random() * 1000)}`;
  const owner = {
    company_name: 'Rahman General Store',
    name: 'Karim Rahman',
    email: `owner-${tag}@rahman.test`,
    phone: '+880 1711 234567',
    currency: '৳',
    address: 'Kawran Bazar, Dhaka',
    password: 'counter-pass-1',
    password_confirmation: 'counter-pass-1',
  };
  const answer = await cloudCall(stack, 'POST', '/v1/auth/register-company', { body: owner });
  if (answer.status >= 400) throw new Error(`registration failed: ${JSON.stringify(answer.body)}`);
  const login = new LoginScreen(page, stack.serveUrl);
  await login.open();
  await login.signIn(owner.email, owner.password);
  await page.waitForURL(/\/store\//);
  return owner;
}

// Opens a store page the way a person does: the side bar in the web layout, the menu bar in the
// desktop one.
async function openFromWorkspace(page, { sideLink, menu, menuItem }) {
  const link = page.getByRole('link', { name: sideLink });
  const menuButton = page.getByRole('button', { name: menu, exact: true });
  await link.or(menuButton).first().waitFor();
  if (await link.isVisible()) await link.click();
  else {
    await menuButton.click();
    await page.getByRole('menuitem', { name: menuItem }).click();
  }
}

export class HelpCenterScreen {
  constructor(page) {
    this.page = page;
    this.search = Object.values(MANUALS)
      .map((manual) => page.getByRole('textbox', { name: manual.searchPlaceholder, exact: true }))
      .reduce((either, other) => either.or(other));
    this.sectionList = page.getByRole('navigation', { name: 'Manual Sections' });
    this.topics = page.getByRole('region', { name: 'Manual topics' });
  }

  async open() {
    await openFromWorkspace(this.page, {
      sideLink: /Learning & Help/,
      menu: 'Help',
      menuItem: /Learning Center & Guides/,
    });
    await this.page.waitForURL('**/store/help');
  }

  title(code) {
    return this.page.getByRole('heading', { name: MANUALS[code].title, exact: true });
  }

  languageButton(code) {
    return this.page.getByRole('button', { name: LANGUAGE_LABELS[code], exact: true });
  }

  async chooseLanguage(code) {
    await this.languageButton(code).click();
    await this.title(code).waitFor();
  }

  topicTitles() {
    return this.topics.getByRole('heading', { level: 3 }).allTextContents();
  }
}

export class AboutScreen {
  constructor(page) {
    this.page = page;
  }

  async open() {
    await openFromWorkspace(this.page, {
      sideLink: /About Vesk Suite/,
      menu: 'Help',
      menuItem: /About Vesk Suite/,
    });
    await this.page.waitForURL('**/store/about');
    await this.page.getByRole('heading', { name: 'Vesk Desktop Suite' }).waitFor();
  }

  // The value shown beside a row's label.
  row(label) {
    return this.page
      .getByRole('term')
      .filter({ hasText: label })
      .locator('xpath=following-sibling::dd')
      .textContent();
  }

  chip(text) {
    return this.page.getByText(text, { exact: true });
  }
}
