import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../session/AuthContext.jsx';

// Signs out (locally at once; the cloud is told in the background) and opens the sign-in page.
export default function useSignOut() {
  const { logout } = useAuth();
  const navigate = useNavigate();
  return useCallback(async () => {
    await logout();
    navigate('/login');
  }, [logout, navigate]);
}
