import { CircleCheck } from 'lucide-react';

// The page's last success or local fall-back message; it stays until another replaces it.
export default function SuccessBanner({ message }) {
  if (!message) return null;
  return (
    <p
      role="status"
      className="flex items-center gap-2 rounded-lg border border-emerald-200 bg-emerald-50 px-4 py-3 text-sm font-medium text-emerald-800"
    >
      <CircleCheck className="h-4 w-4 shrink-0" aria-hidden="true" />
      {message}
    </p>
  );
}
