// Store workspace styled as classic desktop software: menu bar, tool strip, content panel and
// status bar. The "Desktop Software" theme.
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../session/AuthContext.jsx';
import { useSync } from '../sync/SyncContext.jsx';
import { useTheme } from '../theme/ThemeContext.jsx';
import DesktopMenuBar from './DesktopMenuBar.jsx';
import DesktopStatusBar from './DesktopStatusBar.jsx';
import DesktopToolStrip from './DesktopToolStrip.jsx';
import SyncAttentionDialog from './SyncAttentionDialog.jsx';
import useInstallPrompt from './useInstallPrompt.js';
import useSignOut from './useSignOut.js';
import useWindowControls from './useWindowControls.js';

export default function DesktopStoreLayout({ children }) {
  const { user, store } = useAuth();
  const sync = useSync();
  const { isOnline, pendingOrdersCount, syncNow } = sync;
  const [attentionOpen, setAttentionOpen] = useState(false);
  const { setTheme } = useTheme();
  const navigate = useNavigate();
  const signOut = useSignOut();
  const windowControls = useWindowControls(signOut);
  const install = useInstallPrompt();
  const offlineOperator = Boolean(user?.isOfflineMode);

  const commands = {
    signOut,
    sync: syncNow,
    themeWeb: () => setTheme('web'),
    themeDesktop: () => setTheme('csharp'),
  };
  const runMenuItem = (item) => {
    if (item.to) navigate(item.to);
    else if (item.command) commands[item.command]();
  };

  return (
    <div className="flex h-screen flex-col overflow-hidden bg-slate-200 text-xs text-slate-800 select-none">
      <DesktopMenuBar onItem={runMenuItem} windowControls={windowControls} />
      <DesktopToolStrip
        showSync={!offlineOperator}
        sync={sync}
        onOpenAttention={() => setAttentionOpen(true)}
        install={install}
      />
      <main className="min-h-0 flex-1 overflow-auto p-2">
        <div className="min-h-full border border-slate-300 bg-white p-4 text-sm select-text">
          {children}
        </div>
      </main>
      <DesktopStatusBar
        storeName={store?.name}
        userName={user?.name}
        rank={user?.rank}
        offlineOperator={offlineOperator}
        isOnline={isOnline}
        pendingCount={pendingOrdersCount}
        oldestUnsentAt={sync.oldestUnsentAt}
      />
      <SyncAttentionDialog
        open={attentionOpen}
        onClose={() => setAttentionOpen(false)}
        storeName={store?.name}
      />
    </div>
  );
}
