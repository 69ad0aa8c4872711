import 'fake-indexeddb/auto';
import { fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import apiClient from '../api/apiClient.js';
import { CLOUD_ADDRESS_HTTPS_TEXT, CLOUD_ADDRESS_INVALID_TEXT } from './cloudAddress.js';
import { landedPath, renderSessionPage } from './testRouter.jsx';

vi.mock('../api/apiClient.js', () => ({ default: { get: vi.fn(), post: vi.fn() } }));

const answerError = (status, data) =>
  Object.assign(new Error(`status ${status}`), { response: { status, data } });

function signIn(user, email = 'asha@metromart.test', password = 'secret12') {
  return (async () => {
    fireEvent.change(await screen.findByLabelText('Email Address'), { target: { value: email } });
    fireEvent.change(screen.getByLabelText('Password'), { target: { value: password } });
    await user.click(screen.getByRole('button', { name: /Sign In to Cloud/ }));
  })();
}

beforeEach(() => {
  vi.mocked(apiClient.post).mockReset();
  vi.mocked(apiClient.get).mockReset();
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true);
});

afterEach(() => {
  delete window.isVeskDesktop;
  delete window.veskDesktop;
  delete window.veskDefaultCloudUrl;
});

describe('where users land', () => {
  it.each([
    ['/login', 'Super Admin', '/dashboard'],
    ['/login', 'Admin', '/store/pos'],
    ['/login', 'Vendor', '/store/pos'],
    ['/register', 'Super Admin', '/dashboard'],
    ['/register', 'Staff', '/store/dashboard'],
  ])('%s opened by a signed-in %s goes to %s', async (path, rank, expected) => {
    localStorage.setItem('auth_token', 'tok');
    localStorage.setItem('auth_user', JSON.stringify({ id: 1, name: 'U', rank }));
    vi.mocked(apiClient.get).mockResolvedValue({ data: {} });
    renderSessionPage(path);
    expect(await landedPath()).toBe(expected);
  });

  it.each([
    ['Super Admin', '/dashboard'],
    ['Admin', '/store/dashboard'],
    ['Staff', '/store/dashboard'],
  ])('a cloud sign-in as %s lands on %s', async (rank, expected) => {
    localStorage.setItem('vesk_operating_mode', 'total_offline');
    vi.mocked(apiClient.post).mockImplementation(async () => {
      // The terminal has left total-offline mode before the request goes out.
      expect(localStorage.getItem('vesk_operating_mode')).toBeNull();
      return { data: { status: 'success', token: 'tok', user: { id: 2, name: 'U', rank } } };
    });
    renderSessionPage('/login');
    await signIn(userEvent.setup());
    expect(await landedPath()).toBe(expected);
    expect(apiClient.post).toHaveBeenCalledWith('/v1/auth/login', {
      email: 'asha@metromart.test',
      password: 'secret12',
    });
  });
});

describe('sign-in errors', () => {
  it.each([
    [
      'the answer message',
      answerError(401, { message: 'Invalid credentials.' }),
      'Invalid credentials.',
    ],
    [
      'the first e-mail error',
      answerError(422, { errors: { email: ['The email field must be a valid email address.'] } }),
      'The email field must be a valid email address.',
    ],
    [
      "the relay's offline message",
      answerError(503, {
        status: 'error',
        offline: true,
        message: 'Cloud server unreachable (offline).',
      }),
      'Cloud server unreachable (offline).',
    ],
    [
      'the generic text without an answer',
      new Error('Network Error'),
      'Cloud authentication failed. Please check credentials or network connection.',
    ],
  ])('shows %s', async (_case, error, text) => {
    vi.mocked(apiClient.post).mockRejectedValue(error);
    renderSessionPage('/login');
    await signIn(userEvent.setup());
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByRole('button', { name: /Sign In to Cloud/ })).toBeEnabled();
    expect(localStorage.getItem('auth_token')).toBeNull();
  });

  it('explains that a cloud sign-in needs a network instead of sending it', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    renderSessionPage('/login');
    await signIn(userEvent.setup());
    expect(await screen.findByRole('alert')).toHaveTextContent('No network connection.');
    expect(apiClient.post).not.toHaveBeenCalled();
  });

  it('clears the error when the operating mode is switched', async () => {
    vi.mocked(apiClient.post).mockRejectedValue(
      answerError(401, { message: 'Invalid credentials.' }),
    );
    const user = userEvent.setup();
    renderSessionPage('/login');
    await signIn(user);
    await screen.findByRole('alert');
    await user.click(screen.getByRole('tab', { name: '1. Total Offline' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('on the desktop', () => {
  beforeEach(() => {
    window.isVeskDesktop = true;
    window.veskDefaultCloudUrl = '/api';
    window.veskDesktop = {
      drag: vi.fn(),
      minimize: vi.fn(),
      toggleMaximize: vi.fn(),
      close: vi.fn(),
    };
  });

  it('starts in Total Offline mode and launches the offline terminal on /store/pos without the network', async () => {
    const user = userEvent.setup();
    renderSessionPage('/login');
    expect(screen.getByText('Vesk Suite — Terminal Access')).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: '1. Total Offline' })).toHaveAttribute(
      'aria-selected',
      'true',
    );
    await user.click(screen.getByRole('button', { name: /Launch Offline POS/ }));
    expect(await landedPath()).toBe('/store/pos');
    expect(localStorage.getItem('vesk_operating_mode')).toBe('total_offline');
    expect(apiClient.post).not.toHaveBeenCalled();
  });

  it.each([
    ['an https address', '  https://cloud.example.com/api  ', 'https://cloud.example.com/api'],
    ['plain http on this computer', 'http://127.0.0.1:8000/api', 'http://127.0.0.1:8000/api'],
    ['plain http on localhost', 'http://localhost:8000/api', 'http://localhost:8000/api'],
    ["this program's own relay", '/api', '/api'],
  ])('signs in to %s, stored before the sign-in is sent', async (_name, typed, stored) => {
    const addressAtSignIn = [];
    vi.mocked(apiClient.post).mockImplementation(async () => {
      addressAtSignIn.push(localStorage.getItem('vesk_cloud_api_url'));
      return { data: { token: 't', user: { id: 1, rank: 'Admin' } } };
    });
    const user = userEvent.setup();
    renderSessionPage('/login');
    await user.click(screen.getByRole('tab', { name: '2. Semi-Offline' }));
    await user.click(await screen.findByRole('button', { name: 'Configure Cloud Server URL' }));
    const field = screen.getByLabelText('Cloud API Base URL');
    expect(field).toHaveValue('/api');
    fireEvent.change(field, { target: { value: typed } });
    await signIn(user);
    await waitFor(() => expect(addressAtSignIn).toEqual([stored]));
  });

  it.each([
    ['plain http to another computer', 'http://cloud.example.com/api', CLOUD_ADDRESS_HTTPS_TEXT],
    [
      'plain http to a look-alike of localhost',
      'http://localhost.evil.test/api',
      CLOUD_ADDRESS_HTTPS_TEXT,
    ],
    ['another scheme', 'ftp://cloud.example.com/api', CLOUD_ADDRESS_HTTPS_TEXT],
    ['a host without a scheme', 'cloud.example.com/api', CLOUD_ADDRESS_INVALID_TEXT],
  ])('refuses %s and sends no password', async (_name, typed, message) => {
    const user = userEvent.setup();
    renderSessionPage('/login');
    await user.click(screen.getByRole('tab', { name: '2. Semi-Offline' }));
    await user.click(await screen.findByRole('button', { name: 'Configure Cloud Server URL' }));
    fireEvent.change(screen.getByLabelText('Cloud API Base URL'), { target: { value: typed } });
    await signIn(user);
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(apiClient.post).not.toHaveBeenCalled();
    expect(localStorage.getItem('vesk_cloud_api_url')).toBeNull();
  });

  it('does not start a window drag from a press on a form control of the title strip', async () => {
    renderSessionPage('/login');
    const strip = screen.getByTestId('desktop-titlebar');
    const user = userEvent.setup();
    await user.pointer({
      keys: '[MouseLeft>]',
      target: screen.getByText('Vesk Suite — Terminal Access'),
    });
    await user.pointer({ keys: '[/MouseLeft]' });
    expect(window.veskDesktop.drag).toHaveBeenCalledTimes(1);
    await user.click(screen.getByRole('button', { name: 'Minimize' }));
    expect(window.veskDesktop.drag).toHaveBeenCalledTimes(1);
    expect(window.veskDesktop.minimize).toHaveBeenCalledTimes(1);
    expect(strip).toBeInTheDocument();
  });
});

describe('in a browser', () => {
  it('starts in Semi-Offline mode with no title strip and no cloud URL field', () => {
    renderSessionPage('/login');
    expect(screen.getByRole('tab', { name: '2. Semi-Offline' })).toHaveAttribute(
      'aria-selected',
      'true',
    );
    expect(screen.queryByTestId('desktop-titlebar')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Configure Cloud Server URL' })).toBeNull();
  });
});
