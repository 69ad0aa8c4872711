import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import {
  everythingInLocalStorage,
  fakeCloud,
  openStorePage,
  queuedWrites,
  storedStore,
} from '../settings/testing/storePageHarness.jsx';
import WhatsAppAutomationPage from './WhatsAppAutomationPage.jsx';
import { DELIVERIES_NEED_CLOUD } from './deliveryLog.js';
import { DEFAULT_INVOICE_TEMPLATE, DEFAULT_REMINDER_TEMPLATE } from './whatsappForm.js';

const STORE = { id: 7, name: 'Rahman Store', currency: '৳', upi_id: 'rahman@okbank' };

const field = (label) => screen.getByLabelText(label);
const change = (label, value) => fireEvent.change(field(label), { target: { value } });
const save = (user) =>
  user.click(screen.getByRole('button', { name: 'Save WhatsApp Configuration' }));
const banner = (text) => screen.findByText(text, {}, { timeout: 15000 });

beforeEach(useFreshDatabase);

describe('WhatsApp automation page', { timeout: 60000 }, () => {
  it('loads a store without WhatsApp fields with the defaults', async () => {
    await openStorePage(WhatsAppAutomationPage, { store: STORE, cloud: fakeCloud(STORE) });
    expect(screen.getByRole('switch', { name: 'Enable WhatsApp Messaging' })).toHaveAttribute(
      'aria-checked',
      'false',
    );
    expect(screen.getByRole('radio', { name: /Direct WhatsApp Web/ })).toBeChecked();
    expect(screen.queryByLabelText('API Endpoint URL')).toBeNull();
    expect(field('Sales Receipt Invoice Template')).toHaveValue(DEFAULT_INVOICE_TEMPLATE);
    expect(field('Pending Due Reminder Template')).toHaveValue(DEFAULT_REMINDER_TEMPLATE);
    expect(
      screen.getByText('{store_name}, {customer_name}, {inv_id}, {total}, {paid}, {due}, {upi_id}'),
    ).toBeInTheDocument();
  });

  it('opens a test chat with the edited reminder, first tags filled', async () => {
    const { user, alert } = await openStorePage(WhatsAppAutomationPage, {
      store: STORE,
      cloud: fakeCloud(STORE),
    });
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    await user.click(screen.getByRole('button', { name: 'Send Test' }));
    expect(alert).toHaveBeenCalledWith(
      'Please enter a test phone number with country code (e.g. 919876543210).',
    );
    expect(open).not.toHaveBeenCalled();

    change(
      'Pending Due Reminder Template',
      'Hi {customer_name}: {currency} {due_amount} / {currency}',
    );
    change('Test phone', '+91 98765-43210');
    await user.click(screen.getByRole('button', { name: 'Send Test' }));
    expect(open).toHaveBeenCalledWith(
      `https://wa.me/919876543210?text=${encodeURIComponent('Hi Valued Customer: ৳ 500.00 / {currency}')}`,
      '_blank',
      'noopener,noreferrer',
    );
  });

  it('sends the endpoint and token typed under the gateway method after switching back to web', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(WhatsAppAutomationPage, { store: STORE, cloud });
    await user.click(screen.getByRole('switch', { name: 'Enable WhatsApp Messaging' }));
    await user.click(screen.getByRole('radio', { name: /Custom Cloud \/ Gateway API/ }));
    change('API Endpoint URL', 'https://gateway.example.com/send');
    change('API Secret / Bearer Token', 'tok_secret_1');
    await user.click(screen.getByRole('radio', { name: /Direct WhatsApp Web/ }));
    await save(user);

    await banner('WhatsApp automation preferences saved successfully.');
    expect(cloud.writes[0].body).toMatchObject({
      whatsapp_enabled: true,
      whatsapp_provider: 'web',
      whatsapp_api_url: 'https://gateway.example.com/send',
      whatsapp_api_token: 'tok_secret_1',
    });
    expect(everythingInLocalStorage()).not.toContain('tok_secret_1');
    expect(storedStore()).toMatchObject({ whatsapp_enabled: true, whatsapp_provider: 'web' });
  });

  it('applies and queues the preferences without the token when the cloud is away', async () => {
    const cloud = fakeCloud({ ...STORE, whatsapp_api_token_set: true });
    const { user } = await openStorePage(WhatsAppAutomationPage, { store: STORE, cloud });
    cloud.down();
    await user.click(screen.getByRole('radio', { name: /Custom Cloud \/ Gateway API/ }));
    expect(field('API Secret / Bearer Token')).toHaveAttribute(
      'placeholder',
      'saved — leave blank to keep',
    );
    change('API Endpoint URL', 'http://127.0.0.1:9000/send');
    change('API Secret / Bearer Token', 'tok_offline');
    await save(user);

    await banner(
      'WhatsApp automation preferences saved on this terminal. They reach the cloud at the next synchronisation. The API token is never stored on this terminal: enter it again once the cloud is reachable.',
    );
    expect(storedStore()).toMatchObject({
      whatsapp_provider: 'cloud_api',
      whatsapp_api_url: 'http://127.0.0.1:9000/send',
    });
    const queued = await queuedWrites();
    expect(queued[0]).toMatchObject({ method: 'put', url: '/v1/vendor/settings/whatsapp' });
    expect(JSON.stringify(queued) + everythingInLocalStorage()).not.toContain('tok_offline');
  });

  it('refuses a plain http endpoint outside this machine, with or without the cloud', async () => {
    const refusal = 'The API endpoint URL must start with https://.';
    const cloud = fakeCloud(STORE, () => ({
      status: 422,
      data: { status: 'error', message: refusal },
    }));
    const { user, alert } = await openStorePage(WhatsAppAutomationPage, { store: STORE, cloud });
    await user.click(screen.getByRole('radio', { name: /Custom Cloud \/ Gateway API/ }));
    change('API Endpoint URL', 'http://10.0.0.5/send');
    await save(user);
    await waitFor(() => expect(alert).toHaveBeenCalledWith(refusal), { timeout: 15000 });

    cloud.down();
    await save(user);
    await waitFor(() => expect(alert).toHaveBeenCalledTimes(2), { timeout: 15000 });
    expect(alert.mock.calls[1][0]).toMatch(/^The API endpoint URL must start with https:\/\//);
    expect(storedStore()).toEqual(STORE);
    expect(await queuedWrites()).toEqual([]);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('lists the gateway deliveries with their state and reason, and needs the cloud for them', async () => {
    const cloud = fakeCloud({ ...STORE, whatsapp_provider: 'cloud_api' });
    const message = (id, kind, status, attempts, last_error = '') => ({
      id,
      kind,
      status,
      attempts,
      last_error,
      to: '919876543210',
      created_at: '2026-12-16T10:00:00.000Z',
      sent_at: status === 'sent' ? '2026-12-16T10:00:02.000Z' : null,
    });
    cloud.messages = [
      message(3, 'reminder', 'pending', 2, 'No answer from the gateway: Connection refused'),
      message(2, 'invoice', 'failed', 1, 'The gateway answered HTTP 401: bad token [token]'),
      message(1, 'invoice', 'sent', 1),
      message(4, 'invoice', 'pending', 0),
    ];
    const { user } = await openStorePage(WhatsAppAutomationPage, {
      store: { ...STORE, whatsapp_provider: 'cloud_api' },
      cloud,
    });
    const table = await screen.findByRole('table', {}, { timeout: 15000 });
    const rows = within(table)
      .getAllByRole('row')
      .slice(1)
      .map((row) => row.textContent);
    expect(rows).toEqual([
      expect.stringMatching(
        /Due reminder919876543210Retrying \(2 tried\)No answer from the gateway/,
      ),
      expect.stringMatching(/Sales receipt919876543210FailedThe gateway answered HTTP 401/),
      expect.stringMatching(/Sales receipt919876543210Sent$/),
      expect.stringMatching(/Sales receipt919876543210Queued$/),
    ]);

    cloud.down();
    await user.click(screen.getByRole('button', { name: 'Refresh' }));
    expect(await banner(DELIVERIES_NEED_CLOUD)).toBeInTheDocument();
    expect(screen.queryByRole('table')).toBeNull();
  });
});
