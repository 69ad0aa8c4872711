// Guard of the signed-in routes: a spinner while the session check runs, the sign-in page
// without a session, the page otherwise.
import { Navigate } from 'react-router';
import { useAuth } from '../core/session/AuthContext.jsx';

export function SessionSpinner() {
  return (
    <div className="fixed inset-0 flex items-center justify-center bg-slate-100">
      <div
        role="status"
        aria-label="Checking session"
        className="h-8 w-8 animate-spin rounded-full border-4 border-slate-300 border-t-slate-800"
      />
    </div>
  );
}

export default function RequireAuth({ children }) {
  const { loading, isAuthenticated } = useAuth();
  if (loading) return <SessionSpinner />;
  if (!isAuthenticated) return <Navigate to="/login" replace />;
  return children;
}
