// The platform settings object: the page starts from these defaults and lays the cloud's answer
// over them. The mail password and the default store PIN are write-only: the cloud says only
// whether one is saved (`mail_password_set`, `default_store_pin_set`), and a save with an empty one
// keeps the saved one.
import { settingsFromAnswer } from '../shared/settingsAnswer.js';

const RELEASES = 'https://downloads.vesk.example/releases/v2.4.0';

export const SETTINGS_DEFAULTS = Object.freeze({
  app_name: 'Vesk - ERP Portal',
  support_email: 'support@vesk.example',
  support_phone: '+91 80 4000 2400',
  default_currency: '₹',
  sync_interval_seconds: '30',
  receipt_header: 'Vesk - ERP\nThank you for your visit!',
  receipt_footer: 'Please retain receipt for exchange within 7 days.',
  download_version: 'v2.4.0',
  download_release_date: 'August 2026',
  download_android_playstore: 'https://play.google.com/store/apps/details?id=example.vesk.pos',
  download_android_apk: `${RELEASES}/vesk-pos-android.apk`,
  download_windows_exe: `${RELEASES}/vesk-setup-x64.exe`,
  download_windows_portable: `${RELEASES}/vesk-portable-x64.zip`,
  download_mac_arm: `${RELEASES}/vesk-macos-arm64.dmg`,
  download_mac_intel: `${RELEASES}/vesk-macos-x64.dmg`,
  download_linux_appimage: `${RELEASES}/vesk-x86_64.AppImage`,
  download_linux_deb: `${RELEASES}/vesk_2.4.0_amd64.deb`,
  download_changelog: [
    '• Offline-first POS counter with keyboard-only checkout',
    '• Customer dues (khata) with WhatsApp reminders',
    '• Thermal receipts and half-A4 tax invoices',
    '• Platform console for multi-store operators',
  ].join('\n'),
  mail_mailer: 'smtp',
  mail_host: 'smtp.vesk.example',
  mail_port: '587',
  mail_username: '',
  mail_password: '',
  mail_encryption: 'tls',
  mail_from_address: 'no-reply@vesk.example',
  mail_from_name: 'Vesk - ERP',
  default_store_pin: '',
});

// The write-only settings: never shown, sent only when typed.
export const WRITE_ONLY_KEYS = ['mail_password', 'default_store_pin'];
const savedMark = (key) => `${key}_set`;

// Fields that show their default again when the cloud holds them empty.
const DEFAULT_WHEN_EMPTY = ['download_version', 'download_release_date', 'default_currency'];

export function settingsWithAnswer(body) {
  const answer = settingsFromAnswer(body);
  const settings = { ...SETTINGS_DEFAULTS, ...answer };
  for (const key of WRITE_ONLY_KEYS) settings[key] = '';
  for (const key of DEFAULT_WHEN_EMPTY) {
    if (settings[key] === '' || settings[key] === null) settings[key] = SETTINGS_DEFAULTS[key];
  }
  return settings;
}

// The whole object as saved, without the read-only marks of saved secrets.
export function settingsBody(settings) {
  const body = { ...settings };
  for (const key of WRITE_ONLY_KEYS) delete body[savedMark(key)];
  return body;
}

// The settings after a save: typed secrets are cleared from the form and marked as saved.
export function settingsAfterSave(settings) {
  const next = { ...settings };
  for (const key of WRITE_ONLY_KEYS) {
    next[savedMark(key)] = Boolean(settings[savedMark(key)]) || settings[key] !== '';
    next[key] = '';
  }
  return next;
}

// The placeholder of a write-only field: whether a value is saved.
export const writeOnlyPlaceholder = (settings, key) =>
  settings[savedMark(key)] ? 'Saved; leave blank to keep' : 'Not set';
