// Headless Debian Chromium through playwright-core.
import { chromium } from 'playwright-core';

// Every new browser context opens a window, and for each window Chromium loads the web pages of its
// own address-bar pop-ups (some 80 script files in other renderer processes). Nobody sees them
// headless; on a two-core machine they compete with the page under test for the CPU.
const BROWSER_UI_PAGES = ['WebUIOmniboxPopup', 'WebUIOmniboxFullPopup', 'WebUIOmniboxAimPopup'];

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.VESK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      `--disable-features=${BROWSER_UI_PAGES.join(',')}`,
    ],
  });
}
