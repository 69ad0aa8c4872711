import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getCachedSetting } from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import StoreSettingsPage from './StoreSettingsPage.jsx';
import {
  fakeCloud,
  openStorePage,
  queuedWrites,
  storedStore,
} from './testing/storePageHarness.jsx';

const STORE = {
  id: 7,
  name: 'Rahman Store',
  currency: '₹',
  phone: '+880 1711 234567',
  default_theme: 'csharp',
  thermal_settings: { paper_width: 80 },
};

const save = (user) =>
  user.click(screen.getByRole('button', { name: 'Save All Settings & Currency' }));
const slip = () => screen.getByTestId('thermal-calibration-slip');
const input = (label) => screen.getByLabelText(label);
const change = (label, value) => fireEvent.change(input(label), { target: { value } });
const banner = (text) => screen.findByText(text, {}, { timeout: 15000 });

// Page-wide flows over jsdom take a few seconds on a busy machine.
beforeEach(useFreshDatabase);

describe('store settings page', { timeout: 60000 }, () => {
  it('saves the ৳ preset to the cloud and applies it at once everywhere', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    await user.click(screen.getByRole('button', { name: '৳ (Bangladeshi Taka)' }));
    expect(screen.getByRole('button', { name: '৳ (Bangladeshi Taka)' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(screen.getByTestId('current-currency')).toHaveTextContent('৳');
    change('Default System Theme', 'web');
    await save(user);

    await banner('Settings saved! Currency "৳" and store profile updated successfully.');
    expect(cloud.writes).toHaveLength(1);
    expect(cloud.writes[0]).toMatchObject({
      method: 'put',
      url: '/v1/vendor/settings',
      body: { name: 'Rahman Store', currency: '৳', default_theme: 'web' },
    });
    expect(storedStore().currency).toBe('৳');
    expect(await getCachedSetting('currency')).toBe('৳');
    expect(localStorage.getItem('vesk_theme')).toBe('web');
    expect(await queuedWrites()).toEqual([]);
  });

  it('applies and queues the settings when the cloud cannot be reached', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    cloud.down();
    change('Custom Currency Symbol / Text *', 'Tk');
    change('Default System Theme', 'web');
    await save(user);

    await banner('Settings saved locally! Currency "Tk" applied across offline terminal.');
    expect(storedStore()).toMatchObject({ id: 7, currency: 'Tk', phone: STORE.phone });
    expect(await getCachedSetting('currency')).toBe('Tk');
    expect(localStorage.getItem('vesk_theme')).toBe('web');
    const [queued] = await queuedWrites();
    expect(queued).toMatchObject({ method: 'put', url: '/v1/vendor/settings' });
    expect(queued.data).toMatchObject({
      currency: 'Tk',
      default_theme: 'web',
      name: 'Rahman Store',
    });
  });

  it('shows a refusal and applies nothing', async () => {
    const cloud = fakeCloud(STORE, () => ({
      status: 422,
      data: { status: 'error', errors: { email: ['The email must be a valid email address.'] } },
    }));
    const { user, alert } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    await user.click(screen.getByRole('button', { name: '$ (US Dollar)' }));
    change('Store Email', 'x@y.z');
    await save(user);

    await waitFor(
      () => expect(alert).toHaveBeenCalledWith('The email must be a valid email address.'),
      { timeout: 15000 },
    );
    expect(storedStore()).toEqual(STORE);
    expect(await getCachedSetting('currency')).toBeNull();
    expect(await queuedWrites()).toEqual([]);
    expect(screen.queryByRole('status')).toBeNull();
    expect(input('Custom Currency Symbol / Text *')).toHaveValue('$');
  });

  it('previews and saves 120 mm for 200 typed, and a preset then loads its values', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    change('Roll Paper (mm)', '200');
    expect(input('Roll Paper (mm)')).toHaveValue(200);
    expect(screen.getByText('Slip (120mm / 72mm print)')).toBeInTheDocument();
    expect(screen.getByText('Roll: 120mm')).toBeInTheDocument();
    await save(user);
    await banner(/^Settings saved!/);
    expect(cloud.writes[0].body.thermal_settings).toMatchObject({
      paper_width: 120,
      printable_width: 72,
    });

    await user.click(screen.getByRole('button', { name: '58mm' }));
    expect(screen.getByRole('button', { name: '58mm' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: '80mm' })).toHaveAttribute('aria-pressed', 'false');
    expect(input('Printable Width (mm)')).toHaveValue(48);
    expect(input('ESC/POS Columns')).toHaveValue(32);
    expect(input('Body Font (px)')).toHaveValue(9.5);
    expect(screen.getByTestId('slip-ruler')).toHaveTextContent(
      /^12345678901234567890123456789012$/,
    );

    await user.click(screen.getByRole('button', { name: 'Reset' }));
    expect(input('Roll Paper (mm)')).toHaveValue(80);
    expect(input('Printable Width (mm)')).toHaveValue(72);
  });

  it('does not save without a store name or a currency', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    change('Custom Currency Symbol / Text *', '');
    await save(user);
    change('Custom Currency Symbol / Text *', '৳');
    change('Store / Business Name *', '');
    await save(user);
    expect(cloud.writes).toEqual([]);
    expect(input('Store / Business Name *')).toBeInvalid();
  });

  it('draws the slip from the fields being edited, the footer one pixel smaller', async () => {
    const cloud = fakeCloud(STORE);
    await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    change('Receipt Footer Text', 'No refunds\nVisit again');
    change('Body Font (px)', '9.5');
    change('Store / Business Name *', '');

    const footer = screen.getByTestId('slip-footer');
    expect(footer).toHaveTextContent('No refunds Visit again');
    expect(footer.textContent).toBe('No refunds\nVisit again');
    expect(footer.style.fontSize).toBe('7.5px');
    expect(slip().lastElementChild).toBe(footer);
    expect(within(slip()).getByText('STORE NAME')).toBeInTheDocument();
    expect(within(slip()).getByText('Tel: +880 1711 234567').style.fontSize).toBe('8.5px');
    expect(within(slip()).getByText('₹ 0.00')).toBeInTheDocument();
  });

  it('prints the calibration slip through the browser print dialog', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    const print = vi.spyOn(window, 'print').mockImplementation(() => {});
    await user.click(screen.getByRole('button', { name: '58mm' }));
    await user.click(screen.getByRole('button', { name: 'Print Calibration Slip' }));
    expect(print).toHaveBeenCalledTimes(1);
    const css = screen.getByTestId('slip-print-style').textContent;
    expect(css).toContain('size: 58mm');
    expect(css).toContain('width: 48mm !important');
  });
});

// The desktop host's side of opening at login: a flag it reports, and a failure it may answer
// with instead of switching.
function fakeHost({ enabled = false, failure = null } = {}) {
  const host = { enabled, asked: [] };
  window.veskDesktop = {
    autostart: vi.fn(async (wanted) => {
      host.asked.push(wanted);
      if (typeof wanted !== 'boolean') return { enabled: host.enabled };
      if (failure) return { enabled: host.enabled, error: failure };
      host.enabled = wanted;
      return { enabled: host.enabled };
    }),
  };
  return host;
}

const loginSwitch = () => screen.queryByRole('switch', { name: 'Open Vesk at login' });

describe('store settings page in the desktop window', { timeout: 60000 }, () => {
  afterEach(() => delete window.veskDesktop);

  it('offers opening at login only where the desktop host is', async () => {
    await openStorePage(StoreSettingsPage, { store: STORE, cloud: fakeCloud(STORE) });
    expect(screen.getByText('Store Profile & Currency Settings')).toBeInTheDocument();
    expect(loginSwitch()).toBeNull();
    expect(screen.queryByText('This Computer')).toBeNull();
  });

  it('shows what the host reports and switches through it, apart from the store record', async () => {
    const host = fakeHost({ enabled: true });
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(StoreSettingsPage, { store: STORE, cloud });
    await waitFor(() => expect(loginSwitch()).toHaveAttribute('aria-checked', 'true'));
    expect(loginSwitch()).toBeEnabled();

    await user.click(loginSwitch());
    await waitFor(() => expect(loginSwitch()).toHaveAttribute('aria-checked', 'false'));
    await user.click(loginSwitch());
    await waitFor(() => expect(loginSwitch()).toHaveAttribute('aria-checked', 'true'));
    expect(host.asked).toEqual([undefined, false, true]);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(cloud.writes).toEqual([]);
  });

  it('keeps the switch where the host left it and says why a change failed', async () => {
    const host = fakeHost({
      failure: 'Could not create /home/till/.config/autostart: Not a directory',
    });
    const { user } = await openStorePage(StoreSettingsPage, {
      store: STORE,
      cloud: fakeCloud(STORE),
    });
    await waitFor(() => expect(loginSwitch()).toBeEnabled());
    expect(loginSwitch()).toHaveAttribute('aria-checked', 'false');

    await user.click(loginSwitch());
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Could not create /home/till/.config/autostart: Not a directory',
    );
    expect(loginSwitch()).toHaveAttribute('aria-checked', 'false');
    expect(host.asked).toEqual([undefined, true]);
  });

  it('says so when the host does not answer', async () => {
    window.veskDesktop = {
      autostart: () => Promise.reject(new Error('The desktop host cannot be reached.')),
    };
    await openStorePage(StoreSettingsPage, { store: STORE, cloud: fakeCloud(STORE) });
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'The desktop host cannot be reached.',
    );
    expect(loginSwitch()).toHaveAttribute('aria-checked', 'false');
  });
});
