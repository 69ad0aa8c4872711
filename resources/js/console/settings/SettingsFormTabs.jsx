// The four tabs of the platform settings form. Each draws its panels over the one settings
// object; `set(key)` gives the change handler of a field.
import { SelectField, TextAreaField, TextField } from '../shared/FormFields.jsx';
import { Panel } from '../shared/ui.jsx';

function Grid({ children }) {
  return <div className="grid gap-4 sm:grid-cols-2">{children}</div>;
}

export function DownloadsTab({ settings, set }) {
  const url = (label, key, placeholder) => (
    <TextField
      key={key}
      label={label}
      type="url"
      placeholder={placeholder}
      value={settings[key]}
      onValue={set(key)}
    />
  );
  return (
    <div className="space-y-4">
      <Panel
        title="App Release Metadata"
        description="Set current production version displayed on the website and app download hub."
      >
        <Grid>
          <TextField
            label="Latest Version Tag *"
            required
            placeholder="e.g. v2.4.0"
            value={settings.download_version}
            onValue={set('download_version')}
          />
          <TextField
            label="Release Date / Month *"
            required
            placeholder="e.g. August 2026"
            value={settings.download_release_date}
            onValue={set('download_release_date')}
          />
        </Grid>
      </Panel>
      <Panel
        title="Android & Google Play Console Links"
        description="Google Play Store URL and direct APK download link for handheld POS devices."
      >
        <Grid>
          {url(
            'Google Play Store URL',
            'download_android_playstore',
            'https://play.google.com/store/apps/details?id=...',
          )}
          {url(
            'Direct Android APK Download URL',
            'download_android_apk',
            'https://downloads.example.com/vesk.apk',
          )}
        </Grid>
      </Panel>
      <Panel
        title="Windows PC 64-bit Links"
        description="Setup installer (.exe) and portable package (.zip) for counter workstations."
      >
        <Grid>
          {url(
            'Windows Installer (.exe) Download URL',
            'download_windows_exe',
            'https://downloads.example.com/vesk-setup.exe',
          )}
          {url(
            'Windows Portable Package (.zip) URL',
            'download_windows_portable',
            'https://downloads.example.com/vesk-portable.zip',
          )}
        </Grid>
      </Panel>
      <Panel
        title="macOS & Linux Download URLs"
        description="Apple Silicon / Intel .dmg files and Linux AppImage / .deb distribution packages."
      >
        <Grid>
          {url(
            'macOS Apple Silicon (M1/M2/M3/M4) .dmg',
            'download_mac_arm',
            'https://downloads.example.com/vesk-arm64.dmg',
          )}
          {url(
            'macOS Intel 64-bit .dmg',
            'download_mac_intel',
            'https://downloads.example.com/vesk-x64.dmg',
          )}
          {url(
            'Linux Universal AppImage',
            'download_linux_appimage',
            'https://downloads.example.com/vesk.AppImage',
          )}
          {url(
            'Linux Debian / Ubuntu (.deb)',
            'download_linux_deb',
            'https://downloads.example.com/vesk.deb',
          )}
        </Grid>
      </Panel>
    </div>
  );
}

export function GeneralTab({ settings, set }) {
  return (
    <Panel
      title="General Branding & Contact"
      description="Platform metadata and regional defaults."
    >
      <Grid>
        <TextField label="Application Name" value={settings.app_name} onValue={set('app_name')} />
        <TextField
          label="Default Currency Symbol"
          value={settings.default_currency}
          onValue={set('default_currency')}
        />
        <TextField
          label="Support Email Address"
          type="email"
          value={settings.support_email}
          onValue={set('support_email')}
        />
        <TextField
          label="Support Phone Number"
          value={settings.support_phone}
          onValue={set('support_phone')}
        />
      </Grid>
    </Panel>
  );
}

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

export function MailTab({ settings, set }) {
  return (
    <Panel
      title="SMTP Mail Server (Email OTP Delivery)"
      description="Configure your outgoing email service credentials to deliver OTP codes and invoice notifications."
    >
      <Grid>
        <SelectField
          label="Mail Driver *"
          required
          options={MAILERS}
          value={settings.mail_mailer}
          onValue={set('mail_mailer')}
        />
        <TextField
          label="SMTP Host Server *"
          required
          value={settings.mail_host}
          onValue={set('mail_host')}
        />
        <TextField
          label="Port Number *"
          type="number"
          required
          placeholder="587, 465, 25"
          value={settings.mail_port}
          onValue={set('mail_port')}
        />
        <SelectField
          label="Encryption Protocol"
          options={ENCRYPTIONS}
          value={settings.mail_encryption}
          onValue={set('mail_encryption')}
        />
        <TextField
          label="SMTP Username / Email"
          autoComplete="off"
          value={settings.mail_username}
          onValue={set('mail_username')}
        />
        <TextField
          label="SMTP Password / App Key"
          type="password"
          autoComplete="new-password"
          placeholder={settings.mail_password_set ? 'Saved; leave blank to keep' : 'Not set'}
          value={settings.mail_password}
          onValue={set('mail_password')}
        />
        <TextField
          label="From Email Address"
          type="email"
          value={settings.mail_from_address}
          onValue={set('mail_from_address')}
        />
        <TextField
          label="From Name / Sender Title"
          placeholder="Vesk - ERP"
          value={settings.mail_from_name}
          onValue={set('mail_from_name')}
        />
      </Grid>
    </Panel>
  );
}

export function ReceiptsTab({ settings, set }) {
  return (
    <Panel
      title="Default Thermal Receipt Templates"
      description="Header and footer templates applied to new stores."
    >
      <Grid>
        <TextAreaField
          label="Default Receipt Header"
          rows={4}
          value={settings.receipt_header}
          onValue={set('receipt_header')}
        />
        <TextAreaField
          label="Default Receipt Footer"
          rows={4}
          value={settings.receipt_footer}
          onValue={set('receipt_footer')}
        />
      </Grid>
    </Panel>
  );
}
