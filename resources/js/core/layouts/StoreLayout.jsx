// Chooses the store workspace by theme. The page is rendered once, into a node that moves between
// the two shells, so switching the theme keeps the page's state (a half-built bill stays).
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useAuth } from '../session/AuthContext.jsx';
import { useSync } from '../sync/SyncContext.jsx';
import { useTheme } from '../theme/ThemeContext.jsx';
import DatabaseNoticeBanner from './DatabaseNoticeBanner.jsx';
import DesktopStoreLayout from './DesktopStoreLayout.jsx';
import useWorkspaceKeys from './useWorkspaceKeys.js';
import WebStoreLayout from './WebStoreLayout.jsx';

export default function StoreLayout({ children }) {
  const { theme } = useTheme();
  useWorkspaceKeys();
  const [pageNode] = useState(() => {
    const node = document.createElement('div');
    node.className = 'h-full';
    return node;
  });
  const Layout = theme === 'csharp' ? DesktopStoreLayout : WebStoreLayout;
  // The queue's figures belong to the signed-in store: count again when the session changes.
  const { user, store } = useAuth();
  const { refreshPendingCount } = useSync();
  useEffect(() => {
    refreshPendingCount();
  }, [refreshPendingCount, user?.id, store?.id]);
  return (
    <>
      <Layout>
        <PageSlot node={pageNode} />
      </Layout>
      {createPortal(children, pageNode)}
      <DatabaseNoticeBanner />
    </>
  );
}

function PageSlot({ node }) {
  const slot = useRef(null);
  useLayoutEffect(() => {
    slot.current.appendChild(node);
    return () => node.remove();
  }, [node]);
  return <div ref={slot} className="h-full" />;
}
