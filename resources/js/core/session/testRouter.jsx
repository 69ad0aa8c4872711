// Test helper: the session pages inside a memory router, with every other path showing its own
// pathname so a test can read where a page navigated to.
import { render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { AuthProvider } from './AuthContext.jsx';
import LoginPage from './LoginPage.jsx';
import RegisterCompanyPage from './RegisterCompanyPage.jsx';

function Landed() {
  const { pathname } = useLocation();
  return <p data-testid="landed">{pathname}</p>;
}

export function renderSessionPage(path) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AuthProvider>
        <Routes>
          <Route path="/login" element={<LoginPage />} />
          <Route path="/register" element={<RegisterCompanyPage />} />
          <Route path="*" element={<Landed />} />
        </Routes>
      </AuthProvider>
    </MemoryRouter>,
  );
}

export async function landedPath() {
  return (await screen.findByTestId('landed')).textContent;
}
