// Renders a console page as the route table does, inside a session of the given user.
import { render } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { vi } from 'vitest';
import { AuthProvider } from '../../core/session/AuthContext.jsx';

export const OPERATOR = { id: 1, name: 'Platform Operator', rank: 'Super Admin' };

function Location() {
  return <output data-testid="location">{useLocation().pathname}</output>;
}

export function renderConsolePage(Page, { path = '/', route = path, user = OPERATOR } = {}) {
  localStorage.setItem('auth_token', 'operator-token');
  localStorage.setItem('auth_user', JSON.stringify(user));
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AuthProvider>
        <Routes>
          <Route path={route} element={<Page />} />
          <Route path="*" element={<Location />} />
        </Routes>
      </AuthProvider>
    </MemoryRouter>,
  );
}

// The browser's boxes answered by the test: every confirm is accepted (tests change that per
// case) and alerts and console errors are only recorded.
export function stubBrowserBoxes() {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(window, 'confirm').mockReturnValue(true);
  vi.spyOn(window, 'alert').mockImplementation(() => {});
}
