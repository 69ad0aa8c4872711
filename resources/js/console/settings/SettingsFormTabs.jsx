// The four tabs of the platform settings form, described as panels of fields over the one
// settings object (see FieldList). A tab's panels are a function of the settings, so a field can
// say what is stored (the mail password's placeholder).
import { FieldList } from '../shared/FormFields.jsx';
import { Panel } from '../shared/ui.jsx';
import { writeOnlyPlaceholder } from './settingsObject.js';

const url = (name, label, placeholder) => ({ name, label, type: 'url', placeholder });

const DOWNLOAD_PANELS = [
  {
    title: 'App Release Metadata',
    description: 'Set current production version displayed on the website and app download hub.',
    fields: [
      {
        name: 'download_version',
        label: 'Latest Version Tag *',
        required: true,
        placeholder: 'e.g. v2.4.0',
      },
      {
        name: 'download_release_date',
        label: 'Release Date / Month *',
        required: true,
        placeholder: 'e.g. August 2026',
      },
    ],
  },
  {
    title: 'Android & Google Play Console Links',
    description: 'Google Play Store URL and direct APK download link for handheld POS devices.',
    fields: [
      url(
        'download_android_playstore',
        'Google Play Store URL',
        'https://play.google.com/store/apps/details?id=...',
      ),
      url(
        'download_android_apk',
        'Direct Android APK Download URL',
        'https://downloads.example.com/vesk.apk',
      ),
    ],
  },
  {
    title: 'Windows PC 64-bit Links',
    description: 'Setup installer (.exe) and portable package (.zip) for counter workstations.',
    fields: [
      url(
        'download_windows_exe',
        'Windows Installer (.exe) Download URL',
        'https://downloads.example.com/vesk-setup.exe',
      ),
      url(
        'download_windows_portable',
        'Windows Portable Package (.zip) URL',
        'https://downloads.example.com/vesk-portable.zip',
      ),
    ],
  },
  {
    title: 'macOS & Linux Download URLs',
    description:
      'Apple Silicon / Intel .dmg files and Linux AppImage / .deb distribution packages.',
    fields: [
      url(
        'download_mac_arm',
        'macOS Apple Silicon (M1/M2/M3/M4) .dmg',
        'https://downloads.example.com/vesk-arm64.dmg',
      ),
      url(
        'download_mac_intel',
        'macOS Intel 64-bit .dmg',
        'https://downloads.example.com/vesk-x64.dmg',
      ),
      url(
        'download_linux_appimage',
        'Linux Universal AppImage',
        'https://downloads.example.com/vesk.AppImage',
      ),
      url(
        'download_linux_deb',
        'Linux Debian / Ubuntu (.deb)',
        'https://downloads.example.com/vesk.deb',
      ),
    ],
  },
];

const generalPanels = (settings) => [
  {
    title: 'General Branding & Contact',
    description: 'Platform metadata and regional defaults.',
    fields: [
      { name: 'app_name', label: 'Application Name' },
      { name: 'default_currency', label: 'Default Currency Symbol' },
      { name: 'support_email', label: 'Support Email Address', type: 'email' },
      { name: 'support_phone', label: 'Support Phone Number' },
      // Shown on a store's page as its security PIN while the store has none of its own.
      {
        name: 'default_store_pin',
        label: 'Default Store Security PIN',
        type: 'password',
        inputMode: 'numeric',
        autoComplete: 'off',
        maxLength: 8,
        pattern: '[0-9]{4,8}',
        title: '4 to 8 digits',
        placeholder: writeOnlyPlaceholder(settings, 'default_store_pin'),
      },
    ],
  },
];

const MAILERS = [
  { value: 'smtp', label: 'SMTP (Recommended)' },
  { value: 'sendmail', label: 'Sendmail' },
  { value: 'log', label: 'Log (Testing)' },
];
const ENCRYPTIONS = [
  { value: 'tls', label: 'TLS (Standard Port 587)' },
  { value: 'ssl', label: 'SSL (Port 465)' },
  { value: 'none', label: 'None (Insecure)' },
];

const mailPanels = (settings) => [
  {
    title: 'SMTP Mail Server (Email OTP Delivery)',
    description:
      'Configure your outgoing email service credentials to deliver OTP codes and invoice notifications.',
    fields: [
      {
        name: 'mail_mailer',
        label: 'Mail Driver *',
        kind: 'select',
        required: true,
        options: MAILERS,
      },
      { name: 'mail_host', label: 'SMTP Host Server *', required: true },
      {
        name: 'mail_port',
        label: 'Port Number *',
        type: 'number',
        required: true,
        placeholder: '587, 465, 25',
      },
      {
        name: 'mail_encryption',
        label: 'Encryption Protocol',
        kind: 'select',
        options: ENCRYPTIONS,
      },
      { name: 'mail_username', label: 'SMTP Username / Email', autoComplete: 'off' },
      {
        name: 'mail_password',
        label: 'SMTP Password / App Key',
        type: 'password',
        autoComplete: 'new-password',
        placeholder: writeOnlyPlaceholder(settings, 'mail_password'),
      },
      { name: 'mail_from_address', label: 'From Email Address', type: 'email' },
      { name: 'mail_from_name', label: 'From Name / Sender Title', placeholder: 'Vesk - ERP' },
    ],
  },
];

const RECEIPT_PANELS = [
  {
    title: 'Default Thermal Receipt Templates',
    description: 'Header and footer templates applied to new stores.',
    fields: [
      { name: 'receipt_header', label: 'Default Receipt Header', kind: 'textarea', rows: 4 },
      { name: 'receipt_footer', label: 'Default Receipt Footer', kind: 'textarea', rows: 4 },
    ],
  },
];

// The panels of each settings tab, by the tab's key.
export const SETTINGS_TAB_PANELS = {
  downloads: () => DOWNLOAD_PANELS,
  general: generalPanels,
  mail: mailPanels,
  receipts: () => RECEIPT_PANELS,
};

export function SettingsPanels({ panels, settings, set }) {
  return panels.map(({ title, description, fields }) => (
    <Panel key={title} title={title} description={description}>
      <FieldList fields={fields} values={settings} set={set} />
    </Panel>
  ));
}
