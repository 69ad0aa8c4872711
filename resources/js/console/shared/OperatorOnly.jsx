// Console pages are for the platform operator. The routes let any signed-in user open them (the
// cloud refuses a store user's calls anyway); a store user sees one line saying so instead of a
// page of empty tables, and the page makes no cloud calls.
import { Link } from 'react-router';
import { ShieldAlert } from 'lucide-react';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { isSuperAdmin } from '../../core/session/landing.js';

export const OPERATOR_ONLY_TEXT =
  'This page is for the platform operator (Super Admin); your account works in its store.';

export default function OperatorOnly({ children }) {
  const { user } = useAuth();
  if (isSuperAdmin(user)) return children;
  return (
    <p
      role="alert"
      className="flex flex-wrap items-center gap-2 rounded-lg border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-900"
    >
      <ShieldAlert className="h-4 w-4 shrink-0" aria-hidden="true" />
      {OPERATOR_ONLY_TEXT}
      <Link to="/store/pos" className="font-semibold underline">
        Open your store
      </Link>
    </p>
  );
}

// A console page component that renders only for the platform operator.
export function operatorOnly(Page) {
  const Guarded = () => (
    <OperatorOnly>
      <Page />
    </OperatorOnly>
  );
  Guarded.displayName = `OperatorOnly(${Page.displayName || Page.name})`;
  return Guarded;
}
