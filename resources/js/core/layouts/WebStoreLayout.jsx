// Store workspace with side navigation: the "Modern Web Theme".
import { useState } from 'react';
import { Link, useLocation } from 'react-router';
import { ShoppingCart } from 'lucide-react';
import { useAuth } from '../session/AuthContext.jsx';
import { useSync } from '../sync/SyncContext.jsx';
import ThemePicker from '../theme/ThemePicker.jsx';
import DesktopTitleBar from './DesktopTitleBar.jsx';
import { ConnectivityBadge } from './ConnectivityBadge.jsx';
import SyncAttentionDialog from './SyncAttentionDialog.jsx';
import SyncControl from './SyncControl.jsx';
import { hasNativeTitlebar, isDesktop } from './desktopBridge.js';
import { STORE_NAV } from './navigation.js';
import { SideNavList, SideUserBlock } from './SideNav.jsx';
import useSignOut from './useSignOut.js';

export default function WebStoreLayout({ children }) {
  const { user, store } = useAuth();
  const { isOnline } = useSync();
  const [attentionOpen, setAttentionOpen] = useState(false);
  const { pathname } = useLocation();
  const signOut = useSignOut();
  const offlineOperator = Boolean(user?.isOfflineMode);
  const caption = store?.name ? `Vesk Suite — [${store.name}]` : 'Vesk Suite';

  return (
    <div className="flex h-screen flex-col overflow-hidden bg-slate-100 text-slate-800">
      {isDesktop() && !hasNativeTitlebar() && (
        <DesktopTitleBar caption={caption} onCloseWithoutBridge={signOut} />
      )}
      <div className="flex min-h-0 flex-1">
        <aside className="flex w-64 shrink-0 flex-col border-r border-slate-200 bg-white">
          <div className="border-b border-slate-200 px-5 py-4">
            <img src="/img/logo-trans.png" alt="Vesk" className="h-8 w-auto" draggable="false" />
            <p className="mt-3 truncate text-sm font-bold text-slate-900">
              {store?.name || 'Store Portal'}
            </p>
            <p className="text-xs font-semibold text-emerald-600">Store Terminal</p>
          </div>
          <SideNavList items={STORE_NAV} currentPath={pathname} label="Store navigation" />
          <SideUserBlock
            name={user?.name || 'Staff'}
            email={user?.email || 'staff@store.local'}
            rank={user?.rank || 'Staff'}
            onSignOut={signOut}
          />
        </aside>
        <div className="flex min-w-0 flex-1 flex-col">
          <header className="flex h-16 shrink-0 items-center justify-between gap-4 border-b border-slate-200 bg-white px-6">
            <div className="flex min-w-0 items-center gap-3">
              <h1 className="hidden truncate text-lg font-bold text-slate-900 md:block">
                {store?.name || 'My Store'}
              </h1>
              <span className="shrink-0 rounded-md bg-slate-100 px-2 py-1 text-xs font-medium text-slate-600">
                Currency: {store?.currency || 'Rs.'}
              </span>
            </div>
            <div className="flex shrink-0 items-center gap-2.5">
              <ConnectivityBadge offlineOperator={offlineOperator} isOnline={isOnline} />
              {!offlineOperator && <SyncControl onOpenAttention={() => setAttentionOpen(true)} />}
              <Link
                to="/store/pos"
                className="flex items-center gap-1.5 rounded-lg bg-emerald-600 px-3 py-1.5 text-sm font-semibold text-white shadow-sm transition hover:bg-emerald-700"
              >
                <ShoppingCart className="h-4 w-4" aria-hidden="true" />
                Open POS
              </Link>
              <ThemePicker />
            </div>
          </header>
          <main className="min-h-0 flex-1 overflow-auto bg-slate-100 p-6">{children}</main>
        </div>
      </div>
      <SyncAttentionDialog
        open={attentionOpen}
        onClose={() => setAttentionOpen(false)}
        storeName={store?.name}
      />
    </div>
  );
}
