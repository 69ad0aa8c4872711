// `/`: the platform operator sees the console dashboard in place; everyone else goes to the
// counter.
import { Navigate } from 'react-router';
import { useAuth } from '../core/session/AuthContext.jsx';
import LayoutPage from './LayoutPage.jsx';
import { ConsoleDashboardPage, ConsoleLayout } from './pages.js';

export const SUPER_ADMIN_RANK = 'Super Admin';

export default function HomeRedirect() {
  const { user } = useAuth();
  if (user?.rank === SUPER_ADMIN_RANK) {
    return <LayoutPage layout={ConsoleLayout} page={ConsoleDashboardPage} />;
  }
  return <Navigate to="/store/pos" replace />;
}
