// Platform console workspace: side navigation, breadcrumb header and animated page changes.
import { useLocation } from 'react-router';
import { AnimatePresence, motion } from 'framer-motion';
import { ChevronRight, ExternalLink } from 'lucide-react';
import { REACH, useCloudReach } from '../../console/shared/cloudReach.js';
import { useAuth } from '../session/AuthContext.jsx';
import DesktopTitleBar from './DesktopTitleBar.jsx';
import { isDesktop } from './desktopBridge.js';
import { CONSOLE_NAV, consoleBreadcrumb } from './navigation.js';
import { SideNavList, SideUserBlock } from './SideNav.jsx';
import useSignOut from './useSignOut.js';

const pageMotion = {
  initial: { opacity: 0, y: 6 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: -6 },
  transition: { duration: 0.18, ease: 'easeOut' },
};

// The gateway pill follows the console's latest cloud call, so it never reads "online" while the
// cloud cannot be reached.
const GATEWAY = {
  [REACH.online]: [
    'API Gateway Online',
    'border-emerald-200 bg-emerald-50 text-emerald-700',
    'bg-emerald-500',
  ],
  [REACH.unreachable]: [
    'API Gateway Unreachable',
    'border-red-200 bg-red-50 text-red-700',
    'bg-red-500',
  ],
  [REACH.unknown]: [
    'Connecting to API Gateway...',
    'border-slate-200 bg-slate-50 text-slate-600',
    'bg-slate-400',
  ],
};

function GatewayPill() {
  const [text, pill, dot] = GATEWAY[useCloudReach()];
  return (
    <span
      role="status"
      className={`flex items-center gap-2 rounded-full border px-3 py-1 text-xs font-semibold ${pill}`}
    >
      <span className={`h-2 w-2 animate-pulse rounded-full ${dot}`} aria-hidden="true" />
      {text}
    </span>
  );
}

export default function ConsoleLayout({ children }) {
  const { user } = useAuth();
  const { pathname } = useLocation();
  const signOut = useSignOut();

  return (
    <div className="flex h-screen flex-col overflow-hidden bg-slate-100 text-slate-800">
      {isDesktop() && (
        <DesktopTitleBar
          caption="Vesk Suite — Super Admin Cockpit"
          onCloseWithoutBridge={signOut}
        />
      )}
      <div className="flex min-h-0 flex-1">
        <aside className="flex w-64 shrink-0 flex-col border-r border-slate-200 bg-white">
          <div className="flex items-center justify-between border-b border-slate-200 px-5 py-4">
            <img src="/img/logo-trans.png" alt="Vesk" className="h-8 w-auto" draggable="false" />
            <span className="rounded-full bg-slate-900 px-2.5 py-0.5 text-[11px] font-semibold text-teal-300">
              Admin
            </span>
          </div>
          <SideNavList items={CONSOLE_NAV} currentPath={pathname} label="Console navigation" />
          <SideUserBlock
            name={user?.name || 'Administrator'}
            email={user?.email || 'admin@vesk.local'}
            rank={user?.rank || 'Super Admin'}
            onSignOut={signOut}
          />
        </aside>
        <div className="flex min-w-0 flex-1 flex-col">
          <header className="flex h-16 shrink-0 items-center justify-between border-b border-slate-200 bg-white px-8">
            <nav aria-label="Breadcrumb" className="flex items-center gap-1.5 text-sm">
              <span className="text-slate-500">Portal</span>
              <ChevronRight className="h-4 w-4 text-slate-400" aria-hidden="true" />
              <span className="font-semibold text-slate-900">{consoleBreadcrumb(pathname)}</span>
            </nav>
            <div className="flex items-center gap-3">
              <a
                href="/"
                target="_blank"
                rel="noopener noreferrer"
                className="flex items-center gap-1.5 rounded-lg border border-slate-200 px-3 py-1.5 text-sm font-medium text-slate-600 transition hover:bg-slate-50"
              >
                <ExternalLink className="h-4 w-4" aria-hidden="true" />
                Visit Website
              </a>
              <GatewayPill />
            </div>
          </header>
          <main className="min-h-0 flex-1 overflow-x-hidden overflow-y-auto p-8">
            <AnimatePresence mode="wait" initial={false}>
              <motion.div key={pathname} {...pageMotion}>
                {children}
              </motion.div>
            </AnimatePresence>
          </main>
        </div>
      </div>
    </div>
  );
}
