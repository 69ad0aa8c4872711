import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../session/AuthContext.jsx';
import { useSync } from '../sync/SyncContext.jsx';

export function signOutQuestion(count) {
  return `${count} ${count === 1 ? 'record' : 'records'} made on this terminal ${count === 1 ? 'is' : 'are'} not in the cloud yet. Signing out keeps ${count === 1 ? 'it' : 'them'} on this terminal, to be sent when this store signs in again. Sign out anyway?`;
}

// Signs out (locally at once; the cloud is told in the background) and opens the sign-in page.
// With work still waiting on this terminal it asks first; signing out never deletes it.
export default function useSignOut() {
  const { logout } = useAuth();
  const { pendingOrdersCount, attentionCount } = useSync();
  const navigate = useNavigate();
  return useCallback(async () => {
    const unsent = pendingOrdersCount + attentionCount;
    if (unsent > 0 && !window.confirm(signOutQuestion(unsent))) return;
    await logout();
    navigate('/login');
  }, [logout, navigate, pendingOrdersCount, attentionCount]);
}
