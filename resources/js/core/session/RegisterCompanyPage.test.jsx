import 'fake-indexeddb/auto';
import { fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../api/apiClient.js';
import { landedPath, renderSessionPage } from './testRouter.jsx';

vi.mock('../api/apiClient.js', () => ({ default: { get: vi.fn(), post: vi.fn() } }));

const answerError = (data) =>
  Object.assign(new Error('status 422'), { response: { status: 422, data } });

async function fillAndSubmit(user, { password = 'secret1', confirmation = password } = {}) {
  const fill = (label, value) =>
    fireEvent.change(screen.getByLabelText(label), { target: { value } });
  fill(/Store \/ Company Name/, 'Metro Mart');
  fill(/Owner Full Name/, 'Asha Verma');
  fill(/Email Address/, 'asha@metromart.test');
  fill('Currency', '৳');
  fill(/^Password/, password);
  fill(/Confirm Password/, confirmation);
  await user.click(screen.getByRole('button', { name: /Create Account & Start Free/ }));
}

beforeEach(() => {
  vi.mocked(apiClient.post).mockReset();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
});

describe('registration', () => {
  it('offers the currencies in order with rupee as the default', () => {
    renderSessionPage('/register');
    const select = screen.getByLabelText('Currency');
    expect(select).toHaveValue('₹');
    expect(
      within(select)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['₹ (INR)', '$ (USD)', '€ (EUR)', '£ (GBP)', '৳ (BDT)', 'AED', 'SAR']);
  });

  it.each([
    [
      'a 5-character password',
      { password: 'abcde' },
      'Password must be at least 6 characters long.',
    ],
    [
      'a short password that also differs',
      { password: 'abc', confirmation: 'xyz' },
      'Password must be at least 6 characters long.',
    ],
    [
      'a different confirmation',
      { password: 'abcdef', confirmation: 'abcdeg' },
      'Passwords do not match.',
    ],
  ])('stops %s on the device', async (_case, passwords, text) => {
    renderSessionPage('/register');
    await fillAndSubmit(userEvent.setup(), passwords);
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(apiClient.post).not.toHaveBeenCalled();
  });

  it.each([
    [
      'the first message of the first field',
      answerError({
        message: 'The given data was invalid.',
        errors: { email: ['The email has already been taken.'], phone: ['Bad phone'] },
      }),
      'The email has already been taken.',
    ],
    [
      'the message without field errors',
      answerError({ message: 'Registrations are closed.' }),
      'Registrations are closed.',
    ],
    [
      'the generic text otherwise',
      new Error('Network Error'),
      'Registration failed. Please check your information.',
    ],
  ])('shows %s when the cloud refuses', async (_case, error, text) => {
    vi.mocked(apiClient.post).mockRejectedValue(error);
    renderSessionPage('/register');
    await fillAndSubmit(userEvent.setup());
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByRole('button', { name: /Create Account/ })).toBeEnabled();
  });

  it('sends the eight fields and opens the store dashboard', async () => {
    vi.mocked(apiClient.post).mockResolvedValue({
      data: {
        status: 'success',
        token: 'tok',
        user: { id: 5, rank: 'Admin', store_id: 2 },
        store: { id: 2, name: 'Metro Mart' },
      },
    });
    renderSessionPage('/register');
    await fillAndSubmit(userEvent.setup());
    expect(await landedPath()).toBe('/store/dashboard');
    expect(apiClient.post).toHaveBeenCalledWith('/v1/auth/register-company', {
      company_name: 'Metro Mart',
      name: 'Asha Verma',
      email: 'asha@metromart.test',
      phone: '',
      currency: '৳',
      password: 'secret1',
      password_confirmation: 'secret1',
      address: '',
    });
  });
});
