import { fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import {
  everythingInLocalStorage,
  fakeCloud,
  openStorePage,
  queuedWrites,
  storedStore,
} from '../../store/settings/testing/storePageHarness.jsx';
import PaymentGatewayPage from './PaymentGatewayPage.jsx';

const STORE = { id: 7, name: 'Corner Mart', currency: '₹', gateway_secret_set: false };

const field = (label) => screen.getByLabelText(label);
const change = (label, value) => fireEvent.change(field(label), { target: { value } });
const save = (user) => user.click(screen.getByRole('button', { name: 'Save Payment Settings' }));
const banner = (text) => screen.findByText(text, {}, { timeout: 15000 });

beforeEach(useFreshDatabase);

describe('payment gateway page', { timeout: 60000 }, () => {
  it('draws the test QR from what is typed', async () => {
    const cloud = fakeCloud(STORE);
    await openStorePage(PaymentGatewayPage, { store: STORE, cloud });
    expect(screen.getByText('Enter UPI ID to generate QR')).toBeInTheDocument();
    expect(screen.getByText('No UPI ID')).toBeInTheDocument();
    expect(field('Merchant Display Name')).toHaveValue('Corner Mart');

    change('Store UPI VPA / ID *', 'ravi.sons@okbank');
    change('Merchant Display Name', 'Ravi & Sons');
    change('Test QR Amount (Rs.):', '49.50');
    expect(screen.getByTestId('gateway-qr')).toHaveAttribute(
      'data-qr-text',
      'upi://pay?pa=ravi.sons%40okbank&pn=Ravi%20%26%20Sons&am=49.50&cu=INR&tn=Test-POS-QR',
    );
    const qr = await screen.findByRole('img', { name: 'Test QR' }, { timeout: 15000 });
    expect(qr.getAttribute('src')).toMatch(/^data:image\/png;base64,/);
    expect(cloud.writes).toEqual([]);
  });

  it('sends the key fields hidden with provider none, and the new payee reaches the session', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(PaymentGatewayPage, { store: STORE, cloud });
    change('Store UPI VPA / ID *', 'corner@okbank');
    change('Select Gateway Provider', 'razorpay');
    change('Razorpay Key ID', 'rzp_live_abc');
    change('Razorpay Key Secret', 'rzp_secret_1');
    change('Select Gateway Provider', 'none');
    expect(screen.queryByLabelText('Razorpay Key ID')).toBeNull();
    await save(user);

    await banner('Payment gateway and UPI QR settings updated successfully.');
    expect(cloud.writes[0].body).toMatchObject({
      upi_id: 'corner@okbank',
      upi_name: 'Corner Mart',
      gateway_provider: 'none',
      gateway_key: 'rzp_live_abc',
      gateway_secret: 'rzp_secret_1',
    });
    expect(storedStore()).toMatchObject({ upi_id: 'corner@okbank' });
  });

  it('keeps secrets write-only: a blank field keeps the stored one and none is kept on the device', async () => {
    const stored = {
      ...STORE,
      gateway_provider: 'stripe',
      gateway_key: 'pk_1',
      gateway_secret_set: true,
    };
    // A cloud that (wrongly) echoes the secret back.
    const cloud = fakeCloud(stored, (_method, _url, body) => ({
      status: 200,
      data: { status: 'success', store: { ...stored, ...body, gateway_secret_set: true } },
    }));
    const { user } = await openStorePage(PaymentGatewayPage, { store: stored, cloud });
    expect(field('Stripe Secret Key')).toHaveValue('');
    expect(field('Stripe Secret Key')).toHaveAttribute(
      'placeholder',
      'saved — leave blank to keep',
    );
    expect(field('Stripe Secret Key')).toHaveAttribute('type', 'password');

    change('Store UPI VPA / ID *', 'corner@okbank');
    await save(user);
    await banner('Payment gateway and UPI QR settings updated successfully.');
    expect(cloud.writes[0].body.gateway_secret).toBe('');

    change('Stripe Secret Key', 'sk_live_new');
    await save(user);
    await waitFor(() => expect(cloud.writes).toHaveLength(2));
    await banner('Payment gateway and UPI QR settings updated successfully.');
    expect(cloud.writes[1].body.gateway_secret).toBe('sk_live_new');
    expect(everythingInLocalStorage()).not.toContain('sk_live_new');
    expect(storedStore()).not.toHaveProperty('gateway_secret');
    expect(field('Stripe Secret Key')).toHaveValue('');
  });

  it('applies and queues the payee without the secret when the cloud is away', async () => {
    const cloud = fakeCloud(STORE);
    const { user } = await openStorePage(PaymentGatewayPage, { store: STORE, cloud });
    cloud.down();
    change('Store UPI VPA / ID *', 'corner@okbank');
    change('Select Gateway Provider', 'stripe');
    change('Stripe Secret Key', 'sk_live_offline');
    await save(user);

    await banner(
      'Payment gateway and UPI QR settings saved on this terminal. They reach the cloud at the next synchronisation. The secret key is never stored on this terminal: enter it again once the cloud is reachable.',
    );
    expect(storedStore()).toMatchObject({ upi_id: 'corner@okbank', gateway_provider: 'stripe' });
    const queued = await queuedWrites();
    expect(queued).toHaveLength(1);
    expect(queued[0].data).toMatchObject({ upi_id: 'corner@okbank' });
    expect(JSON.stringify(queued)).not.toContain('sk_live_offline');
    expect(everythingInLocalStorage()).not.toContain('sk_live_offline');
  });

  it.each([
    [
      { status: 'error', errors: { upi_id: ['The UPI ID must look like name@bank.'] } },
      'The UPI ID must look like name@bank.',
    ],
    [{ status: 'error' }, 'Error saving gateway settings'],
  ])('shows a refusal and changes nothing: %j', async (answer, shown) => {
    const cloud = fakeCloud(STORE, () => ({ status: 422, data: answer }));
    const { user, alert } = await openStorePage(PaymentGatewayPage, { store: STORE, cloud });
    change('Store UPI VPA / ID *', 'not-a-vpa');
    await save(user);
    await waitFor(() => expect(alert).toHaveBeenCalledWith(shown), { timeout: 15000 });
    expect(storedStore()).toEqual(STORE);
    expect(await queuedWrites()).toEqual([]);
    expect(field('Store UPI VPA / ID *')).toHaveValue('not-a-vpa');
  });
});
