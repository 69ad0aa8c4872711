// Opens the main screens the way a person reaches them, each in a fresh browser context, and
// hands back the page showing it. A screen of the table below is one line; a page built later
// joins with one more, for example
//   ['help centre in Hindi', (tour) => tour.storePage('/store/help', { language: 'hi' })],
// once the page model knows how to choose its language.
import { PosCounterPage } from '../pos/PosCounterPage.mjs';
import { LoginScreen } from '../session/pages.mjs';

export const VIEWPORT = { width: 1366, height: 768 };

export const SCREENS = [
  ['sign-in', (tour) => tour.signIn()],
  ['sign-in in the desktop window, with the cloud address', (tour) => tour.desktopSignIn()],
  [
    'desktop-software store layout, total offline',
    (tour) => tour.storePage('/store/dashboard', { theme: 'csharp', desktop: true, offline: true }),
  ],
  ['web store layout', (tour) => tour.storePage('/store/dashboard', { theme: 'web' })],
  ['counter with a cart', (tour) => tour.counterWithCart()],
  ['payment dialog', (tour) => tour.paymentDialog()],
  ['receipt', (tour) => tour.receipt()],
];

export class FontTour {
  constructor(browser, stack) {
    this.browser = browser;
    this.stack = stack;
  }

  // A fresh context; `desktop` sets the flag the desktop host's bridge script sets before load.
  async newPage({ theme = 'csharp', desktop = false } = {}) {
    const context = await this.browser.newContext({ viewport: VIEWPORT });
    await context.addInitScript(
      ([id, onDesktop]) => {
        if (!localStorage.getItem('vesk_theme')) localStorage.setItem('vesk_theme', id);
        if (onDesktop) window.isVeskDesktop = true;
      },
      [theme, desktop],
    );
    return context.newPage();
  }

  async signIn() {
    const page = await this.newPage();
    await new LoginScreen(page, this.stack.serveUrl).open();
    await page.getByRole('button', { name: /Sign In to Cloud/ }).waitFor();
    return page;
  }

  async desktopSignIn() {
    const page = await this.newPage({ desktop: true });
    const login = new LoginScreen(page, this.stack.serveUrl);
    await login.open();
    await login.chooseSemiOffline();
    await page.getByRole('button', { name: 'Configure Cloud Server URL' }).click();
    await page.getByLabel('Cloud API Base URL').fill('https://cloud.example.test/api');
    return page;
  }

  // A signed-in store page: through the cloud with the demo store, or as the offline operator.
  async storePage(path, { theme, desktop = false, offline = false } = {}) {
    const page = await this.newPage({ theme, desktop });
    const login = new LoginScreen(page, this.stack.serveUrl);
    await login.open();
    if (offline) await login.launchOffline();
    else await login.signIn(this.stack.demo.email, this.stack.demo.password);
    await page.waitForURL(/\/store\//);
    await page.goto(`${this.stack.serveUrl}${path}`);
    await page.getByRole('menubar').or(page.getByRole('navigation')).first().waitFor();
    return page;
  }

  // The counter signed in to the demo store, its catalogue shown.
  async counter() {
    const page = await this.newPage();
    const counter = new PosCounterPage(page, this.stack.serveUrl);
    await counter.signIn(this.stack.demo);
    await page.getByTestId('product-tile').first().waitFor();
    return counter;
  }

  async counterWithCart() {
    return (await this.#fillCart()).page;
  }

  async paymentDialog() {
    const counter = await this.#fillCart();
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.cashInput.fill('5000');
    return counter.page;
  }

  async receipt() {
    const counter = await this.#fillCart();
    await counter.press('F9');
    await counter.paymentDialog.waitFor();
    await counter.press('F9');
    await counter.receiptDialog.waitFor();
    return counter.page;
  }

  async #fillCart() {
    const counter = await this.counter();
    const tiles = counter.page.getByTestId('product-tile');
    for (const index of [0, 1, 2, 2, 4]) await tiles.nth(index).click();
    await counter.customerName.fill('Asha Verma');
    await counter.cartLines.nth(3).waitFor();
    return counter;
  }
}
