// Listens on the whole window for the store workspace's keys while a store layout is shown.
import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { useSync } from '../sync/SyncContext.jsx';
import { workspaceKeyAction } from './workspaceKeys.js';

export default function useWorkspaceKeys() {
  const navigate = useNavigate();
  const { syncNow } = useSync();

  useEffect(() => {
    const onKeyDown = (event) => {
      const action = workspaceKeyAction(event);
      if (!action) return;
      event.preventDefault();
      if (action.sync) syncNow();
      else navigate(action.go);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [navigate, syncNow]);
}
