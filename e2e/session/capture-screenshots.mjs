// Captures the documentation screenshots of the sign-in, registration and workspace screens at
// 1366 x 768: node e2e/session/capture-screenshots.mjs (uses VESK_BIN_DIR like the tests).
import path from 'node:path';
import { startSessionSuite } from './fixtures.mjs';
import { LoginScreen, RegisterScreen } from './pages.mjs';

const outDir = path.resolve(import.meta.dirname, '../../docs/screenshots');
const shot = (page, name) => page.screenshot({ path: path.join(outDir, name) });

// What the desktop host's bridge script defines, without a host to post to.
function pretendDesktop() {
  window.isVeskDesktop = true;
  window.veskNativeTitlebar = true;
  window.veskDefaultCloudUrl = '/api';
  const none = () => {};
  window.veskDesktop = {
    minimize: none,
    toggleMaximize: none,
    close: none,
    drag: none,
    notifyThemeChange: none,
  };
}

const suite = await startSessionSuite();
try {
  const base = suite.stack.serveUrl;
  {
    const { context, page } = await suite.newPage();
    await context.addInitScript(pretendDesktop);
    await new LoginScreen(page, base).open();
    await page.waitForTimeout(400);
    await shot(page, 'login-total-offline.png');
    await context.close();
  }
  {
    const { context, page } = await suite.newPage();
    await new LoginScreen(page, base).open();
    await page.waitForTimeout(400);
    await shot(page, 'login-semi-offline.png');
    await new RegisterScreen(page, base).open();
    await page.waitForTimeout(400);
    await shot(page, 'register.png');
    await context.close();
  }
  for (const [theme, name] of [
    ['csharp', 'store-desktop.png'],
    ['web', 'store-web.png'],
  ]) {
    const { context, page } = await suite.newPage({ theme });
    await new LoginScreen(page, base).open();
    await new LoginScreen(page, base).signIn(suite.stack.demo.email, suite.stack.demo.password);
    await page.waitForURL('**/store/dashboard');
    await page.goto(`${base}/store/pos`);
    await page.waitForTimeout(1500);
    await shot(page, name);
    await context.close();
  }
  {
    const { context, page } = await suite.newPage();
    await new LoginScreen(page, base).open();
    await new LoginScreen(page, base).signIn(suite.stack.admin.email, suite.stack.admin.password);
    await page.waitForURL('**/dashboard');
    await page.goto(`${base}/stores`);
    await page.waitForTimeout(1500);
    await shot(page, 'console.png');
    await context.close();
  }
} finally {
  await suite.close();
}
