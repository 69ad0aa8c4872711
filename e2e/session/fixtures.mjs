// Shared set-up of the session end-to-end tests: one stack, one browser, a fresh context per test.
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';

export const VIEWPORT = { width: 1366, height: 768 };

let counter = 0;
export function uniqueCompany() {
  counter += 1;
  const tag = `${Date.now().toString(36)}${counter}`;
  return {
    company: `Metro Mart ${tag}`,
    owner: 'Asha Verma',
    email: `owner-${tag}@metromart.test`,
    phone: '+91 9876543210',
    currency: '৳',
    address: '12 Market Street, Central City',
    password: 'counter-pass-1',
  };
}

export async function startSessionSuite() {
  const stack = await startStack({ seedDemo: 5 });
  const browser = await launchBrowser();
  return {
    stack,
    browser,
    async newPage({ theme } = {}) {
      const context = await browser.newContext({ viewport: VIEWPORT });
      if (theme) {
        await context.addInitScript((id) => {
          if (!localStorage.getItem('vesk_theme')) localStorage.setItem('vesk_theme', id);
        }, theme);
      }
      const page = await context.newPage();
      return { context, page };
    },
    async close() {
      await browser.close();
      await stack.close();
    },
  };
}

// Calls the cloud directly, beside the page, to check what reached it.
export async function cloudCall(stack, method, path, { token, body } = {}) {
  const res = await fetch(`${stack.cloudUrl}${path}`, {
    method,
    headers: {
      'Content-Type': 'application/json',
      Accept: 'application/json',
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: res.status, body: await res.json() };
}
