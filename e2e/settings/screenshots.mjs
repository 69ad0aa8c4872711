// Captures the store settings page (with the calibration slip of each roll preset), the payment
// gateway page and the WhatsApp page (with a delivered and a refused message of a gateway on
// loopback) in both store layouts, and prints the calibration slip of
// each preset to PDF and PNG.
// Usage: node e2e/settings/screenshots.mjs [folder]   (default: a new folder under the system's
// temporary folder; binaries from $VESK_BIN_DIR, default out/)
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pdfToPng } from '../receipts/pdfTools.mjs';
import { cloudCall } from '../session/fixtures.mjs';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import {
  PaymentGatewayScreen,
  printSlipToPdf,
  registerStore,
  signIn,
  StoreSettingsScreen,
  WhatsAppScreen,
} from './screens.mjs';
import { sellToCustomer, startGateway } from './whatsappGateway.mjs';

// Buttons change colour over 150 ms; a picture taken sooner shows them half-way.
const TRANSITION_MS = 300;

const outDir = process.argv[2] || mkdtempSync(path.join(os.tmpdir(), 'vesk-settings-screens-'));
mkdirSync(outDir, { recursive: true });
const pdfDir = mkdtempSync(path.join(os.tmpdir(), 'vesk-settings-pdf-'));

async function capture(browser, stack, sink, theme) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  if (theme === 'csharp') await page.addInitScript(() => (window.isVeskDesktop = true));
  const owner = await registerStore(stack);
  await signIn(page, stack, owner, theme);
  const shot = async (name) => {
    await page.waitForTimeout(TRANSITION_MS);
    await page.screenshot({ path: path.join(outDir, `${name}-${theme}.png`) });
  };

  const settings = new StoreSettingsScreen(page);
  await settings.open();
  await settings.currencyPreset('৳ (Bangladeshi Taka)').click();
  await settings.field('Receipt Header Text').fill('Fresh groceries daily');
  await settings
    .field('Receipt Footer Text')
    .fill('Thank you, visit again!\nNo returns after 7 days');
  await settings.field('GSTIN / Tax ID Number').fill('27ABCDE1234F1Z5');
  // The store's default theme is the layout this capture shows, so saving keeps it.
  await settings.field('Default System Theme').selectOption(theme);
  await page.getByRole('main').evaluate((main) => main.scrollTo(0, 0));
  await shot('settings');
  for (const width of [58, 72, 80]) {
    await settings.rollPreset(width).click();
    await settings.slip.scrollIntoViewIfNeeded();
    await shot(`settings-slip-${width}mm`);
    if (theme === 'web') {
      const pdf = path.join(pdfDir, `slip-${width}mm.pdf`);
      await printSlipToPdf(page, pdf);
      pdfToPng(pdf, path.join(outDir, `calibration-slip-${width}mm.png`));
    }
  }
  await settings.save();
  await settings.banner.scrollIntoViewIfNeeded();
  await shot('settings-saved');

  const gateway = new PaymentGatewayScreen(page);
  await gateway.open();
  await gateway.field('Store UPI VPA / ID *').fill('sharmakirana@okbank');
  await gateway.field('Select Gateway Provider').selectOption('razorpay');
  await gateway.field('Razorpay Key ID').fill('rzp_live_Sh4rm4K1r4n4');
  await gateway.qr.waitFor();
  await shot('payment-gateway');

  const whatsapp = new WhatsAppScreen(page);
  await whatsapp.open();
  await page.getByRole('switch', { name: 'Enable WhatsApp Messaging' }).click();
  await whatsapp.method(/Custom Cloud \/ Gateway API/).click();
  await whatsapp.field('API Endpoint URL').fill(sink.url);
  await whatsapp.field('API Secret / Bearer Token').fill('tok-screens');
  await whatsapp.save();
  const product = (
    await cloudCall(stack, 'POST', '/v1/vendor/products', {
      token: owner.token,
      body: { name: 'Toor Dal 1kg', price: 145, stock: 40 },
    })
  ).body.product;
  const posted = sink.received.length;
  sink.status = 200;
  await sellToCustomer(stack, owner, product, 'INV-0001-01-000001');
  while (sink.received.length < posted + 1) await page.waitForTimeout(100);
  sink.status = 401;
  sink.answer = { error: 'token expired' };
  await sellToCustomer(stack, owner, product, 'INV-0001-01-000002');
  while (sink.received.length < posted + 2) await page.waitForTimeout(100);
  await page.waitForTimeout(500);
  await page.getByRole('button', { name: 'Refresh' }).click();
  await page.getByRole('row').filter({ hasText: 'Failed' }).waitFor();
  await page.getByRole('main').evaluate((main) => main.scrollTo(0, 0));
  await shot('whatsapp');
  await page.getByRole('table').scrollIntoViewIfNeeded();
  await shot('whatsapp-deliveries');
  await context.close();
}

const stack = await startStack({ seedDemo: 0 });
const browser = await launchBrowser();
const sink = await startGateway();
try {
  for (const theme of ['csharp', 'web']) await capture(browser, stack, sink, theme);
  console.log(`screenshots in ${outDir}`);
} finally {
  await browser.close();
  await stack.close();
  await sink.close();
  rmSync(pdfDir, { recursive: true, force: true });
}
