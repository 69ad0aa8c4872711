import { render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import AboutPage from './AboutPage.jsx';

let session;
let sync;
vi.mock('../../core/session/AuthContext.jsx', () => ({ useAuth: () => session }));
vi.mock('../../core/sync/SyncContext.jsx', () => ({ useSync: () => sync }));

beforeEach(() => {
  vi.stubEnv('VITE_VESK_VERSION', '2.4.2');
  vi.stubEnv('VITE_VESK_PLATFORM', 'Linux');
  session = { user: null, store: null };
  sync = { isOnline: true };
});
afterEach(() => vi.unstubAllEnvs());

function row(label) {
  return screen.getByText(label).nextElementSibling.textContent;
}

describe('about page', () => {
  it('tells the truth about this build', () => {
    render(<AboutPage />);
    expect(screen.getAllByText('v2.4.2 (Linux Build)')).toHaveLength(2);
    expect(row('Release Version:')).toBe('v2.4.2 (Linux Build)');
    expect(row('Cloud API Gateway:')).toBe('Vesk Cloud REST v1');
    expect(row('Local Database:')).toBe('IndexedDB Client Cache v3');
    expect(row('Build Stability:')).toBe('Stable Production Release');
    expect(screen.queryByText(/Windows|Laravel/)).toBeNull();
  });

  it("shows the signed-in store and operator, the store's currency with its own code", () => {
    session = {
      user: { name: 'Asha Verma', rank: 'Admin' },
      store: { name: 'Metro Mart', phone: '+880 1711 000000', tax_number: 'BIN-77', currency: '৳' },
    };
    render(<AboutPage />);
    expect(screen.getByText('Metro Mart')).toBeInTheDocument();
    expect(row('Registered Phone:')).toBe('+880 1711 000000');
    expect(row('GSTIN / Tax ID:')).toBe('BIN-77');
    expect(row('Currency Symbol:')).toBe('৳ (BDT)');
    expect(row('Active Operator:')).toBe('Asha Verma [Admin]');
  });

  it('falls back for a store record without details', () => {
    session = { user: { name: 'Ravi' }, store: {} };
    render(<AboutPage />);
    expect(screen.getByText('Main Flagship Store')).toBeInTheDocument();
    expect(row('Registered Phone:')).toBe('Not Configured');
    expect(row('GSTIN / Tax ID:')).toBe('N/A');
    expect(row('Currency Symbol:')).toBe('₹ (INR)');
    expect(row('Active Operator:')).toBe('Ravi [Staff]');
  });

  it.each([
    [true, 'Cloud Online', 'Offline Active'],
    [false, 'Offline Active', 'Cloud Online'],
  ])('with isOnline %s the chip reads %s', (isOnline, shown, hidden) => {
    sync = { isOnline };
    render(<AboutPage />);
    expect(screen.getByText(shown)).toBeInTheDocument();
    expect(screen.queryByText(hidden)).toBeNull();
  });
});
