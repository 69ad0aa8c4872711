import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeCloud, reply, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage } from '../testing/renderConsolePage.jsx';
import ConsoleSettingsPage from './ConsoleSettingsPage.jsx';
import { SETTINGS_DEFAULTS, settingsWithAnswer } from './settingsObject.js';

vi.setConfig({ testTimeout: 20000 });

const S = '/v1/superadmin';
const STATUS = {
  status: 'success',
  driver: 'sqlite',
  database: 'cloud.db',
  total_tables: 20,
  total_migrations: 3,
  ran_count: 2,
  pending_count: 1,
  migrations: [
    { migration: '001_base', batch: 1, status: 'Ran' },
    { migration: '002_more', batch: 1, status: 'Ran' },
    { migration: '003_platform', batch: null, status: 'Pending' },
  ],
};
const ALL_RAN = {
  ...STATUS,
  ran_count: 3,
  pending_count: 0,
  migrations: STATUS.migrations.map((m) => ({ ...m, status: 'Ran', batch: 1 })),
};

let cloud;
beforeEach(async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(window, 'alert').mockImplementation(() => {});
  cloud = await fakeCloud({
    [`GET ${S}/settings`]: () => ({
      status: 'success',
      settings: {
        app_name: 'Shop Cloud',
        mail_host: 'smtp.shop.test',
        mail_password_set: true,
        download_version: '',
      },
    }),
    [`GET ${S}/database/status`]: () => STATUS,
    [`POST ${S}/settings`]: () => ({ status: 'success' }),
  });
});

async function open() {
  const user = userEvent.setup();
  renderConsolePage(ConsoleSettingsPage, { path: '/settings' });
  await screen.findByText('1 Pending');
  return user;
}

describe('settings object', () => {
  it('keeps every default for an empty answer and replaces only the keys a partial one holds', () => {
    expect(settingsWithAnswer({ status: 'success' })).toEqual(SETTINGS_DEFAULTS);
    expect(settingsWithAnswer({ mail_port: '465', support_phone: '1' })).toEqual({
      ...SETTINGS_DEFAULTS,
      mail_port: '465',
      support_phone: '1',
    });
  });
});

describe('settings form', () => {
  it('saves the whole object, secrets only as typed and never their saved marks', async () => {
    const user = await open();
    await user.click(screen.getByRole('tab', { name: 'General & Regional' }));
    expect(screen.getByLabelText('Application Name')).toHaveValue('Shop Cloud');
    await user.clear(screen.getByLabelText('Default Currency Symbol'));
    await user.type(screen.getByLabelText('Default Currency Symbol'), 'Rs.');
    const storePin = () => screen.getByLabelText('Default Store Security PIN');
    expect(storePin()).toHaveAttribute('placeholder', 'Not set');
    await user.type(storePin(), '2468');
    await user.click(screen.getByRole('tab', { name: 'SMTP Mail Gateway' }));
    const password = screen.getByLabelText('SMTP Password / App Key');
    expect(password).toHaveValue('');
    expect(password).toHaveAttribute('placeholder', 'Saved; leave blank to keep');
    await user.click(screen.getByRole('tab', { name: 'Platform Downloads & Releases' }));
    expect(screen.getByLabelText('Latest Version Tag *')).toHaveValue('v2.4.0');
    await user.click(screen.getByRole('button', { name: 'Save All Settings' }));
    expect(
      await screen.findByText(/All system settings, platform download links/),
    ).toBeInTheDocument();
    const body = sentTo(cloud, 'POST', `${S}/settings`)[0].body;
    expect(body).toMatchObject({
      app_name: 'Shop Cloud',
      default_currency: 'Rs.',
      mail_host: 'smtp.shop.test',
      mail_password: '',
      download_version: 'v2.4.0',
      sync_interval_seconds: '30',
      default_store_pin: '2468',
    });
    expect(body).not.toHaveProperty('mail_password_set');
    expect(body).not.toHaveProperty('default_store_pin_set');
    await user.click(screen.getByRole('tab', { name: 'General & Regional' }));
    expect(storePin()).toHaveValue('');
    expect(storePin()).toHaveAttribute('placeholder', 'Saved; leave blank to keep');
  });

  it("alerts the cloud's reason when the save is refused", async () => {
    cloud.routes[`POST ${S}/settings`] = () =>
      reply(422, { errors: { mail_port: ['The port must be a number.'] } });
    const user = await open();
    await user.click(screen.getByRole('tab', { name: 'Receipt Templates' }));
    await user.click(screen.getByRole('button', { name: 'Save All Settings' }));
    await waitFor(() =>
      expect(window.alert).toHaveBeenCalledWith(
        'Failed to save settings: The port must be a number.',
      ),
    );
    expect(screen.queryByText(/updated successfully/)).toBeNull();
  });

  it.each([
    ['an empty address sends nothing', '', null, null],
    [
      'a sent message',
      'ops@shop.test',
      { message: 'Test mail sent to ops@shop.test.' },
      'Test mail sent to ops@shop.test.',
    ],
    [
      'a refusal',
      'ops@shop.test',
      reply(502, { message: 'SMTP host refused the login.' }),
      'SMTP host refused the login.',
    ],
  ])('test mail: %s', async (_name, address, answer, text) => {
    cloud.routes[`POST ${S}/settings/test-email`] = () => answer;
    const user = await open();
    await user.click(screen.getByRole('tab', { name: 'SMTP Mail Gateway' }));
    if (address) await user.type(screen.getByLabelText('Test recipient'), address);
    await user.click(screen.getByRole('button', { name: 'Send Test Mail' }));
    const sent = sentTo(cloud, 'POST', `${S}/settings/test-email`);
    if (!text) {
      expect(window.alert).toHaveBeenCalledWith(
        'Please enter an email address to receive the test message.',
      );
      expect(sent).toEqual([]);
      return;
    }
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(sent[0].body).toEqual({ test_email: address });
    expect(sentTo(cloud, 'POST', `${S}/settings`)).toEqual([]);
  });
});

describe('database tools', () => {
  it('shows the status and filters the migration files', async () => {
    const user = await open();
    expect(screen.getByText('Engine: sqlite | Database: cloud.db')).toBeInTheDocument();
    expect(screen.getByText('Migration Files (3)')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Pending (1)' }));
    expect(screen.getByText('Migration Files (1)')).toBeInTheDocument();
    expect(screen.getByText('003_platform').closest('tr')).toHaveClass('bg-amber-50');
    expect(screen.getByText('003_platform').closest('tr')).toHaveTextContent('—');
    expect(screen.getByText(/Executes/)).not.toHaveTextContent(/artisan|php/);
  });

  it('runs the migration only after the dialog, then shows the result and the new status', async () => {
    cloud.routes[`POST ${S}/database/migrate`] = () => ({
      message: 'Applied 1 migration.',
      output: 'applied 003_platform',
    });
    const user = await open();
    await user.click(screen.getByRole('button', { name: 'Run Safe Migration' }));
    const dialog = screen.getByRole('dialog', { name: 'Execute Safe Database Migration?' });
    expect(within(dialog).getByText('What happens during this action:')).toBeInTheDocument();
    expect(dialog).not.toHaveTextContent(/artisan|view cache/i);
    expect(sentTo(cloud, 'POST', `${S}/database/migrate`)).toEqual([]);
    cloud.routes[`GET ${S}/database/status`] = () => ALL_RAN;
    await user.click(within(dialog).getByRole('button', { name: 'Confirm & Run Migration' }));
    const result = await screen.findByRole('region', { name: 'Execution Result' });
    expect(result).toHaveTextContent('Applied 1 migration.');
    expect(result).toHaveTextContent('applied 003_platform');
    await waitFor(() => expect(screen.queryByText('1 Pending')).toBeNull());
    await user.click(screen.getByRole('button', { name: 'Pending (0)' }));
    expect(screen.getByText('No migrations found for selected filter.')).toBeInTheDocument();
  });

  it.each([
    [
      'with its message and output',
      reply(500, { message: 'Migration 003 failed.', output: 'near "TABLE": syntax error' }),
      'Migration 003 failed.',
      'near "TABLE": syntax error',
    ],
    ['without a message', reply(500, {}), 'System optimization failed: Request failed', null],
  ])('a failed run shows the cloud answer %s', async (_name, answer, message, output) => {
    cloud.routes[`POST ${S}/database/optimize`] = () => answer;
    const user = await open();
    await user.click(screen.getByRole('button', { name: 'Clear Cache & Optimize' }));
    const result = await screen.findByRole('region', { name: 'Execution Result' });
    expect(result).toHaveTextContent(message);
    expect(result).toHaveClass('bg-red-50');
    if (output) expect(within(result).getByText(output).tagName).toBe('PRE');
    else expect(result.querySelector('pre')).toBeNull();
  });
});
