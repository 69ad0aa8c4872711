// The latest messages the cloud sent, is sending or gave up on through the store's gateway, with
// the gateway's reason for each failure, so a wrong token or a gateway that is down shows here
// instead of as customers who never got their receipt.
import { useState } from 'react';
import { History, RefreshCw } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { useRemoteList } from '../../core/api/useRemoteList.js';
import ListPager from '../../core/layouts/ListPager.jsx';
import { Card } from '../settings/formControls.jsx';
import {
  DELIVERIES_NEED_CLOUD,
  deliveryState,
  kindLabel,
  localTime,
  NO_DELIVERIES,
} from './deliveryLog.js';

const TONES = {
  sent: 'bg-emerald-100 text-emerald-800',
  failed: 'bg-red-100 text-red-800',
  waiting: 'bg-amber-100 text-amber-800',
};

const ROWS_PER_PAGE = 10;

function Notice({ text }) {
  return <p className="text-sm text-slate-500">{text}</p>;
}

function DeliveryRows({ messages }) {
  const [page, setPage] = useState(1);
  const shown = messages.slice((page - 1) * ROWS_PER_PAGE, page * ROWS_PER_PAGE);
  return (
    <div className="overflow-hidden rounded-lg border border-slate-200">
      <table className="w-full text-left text-sm">
        <thead className="bg-slate-50 text-xs text-slate-500 uppercase">
          <tr>
            <th className="px-3 py-2">Time</th>
            <th className="px-3 py-2">Message</th>
            <th className="px-3 py-2">To</th>
            <th className="px-3 py-2">Status</th>
          </tr>
        </thead>
        <tbody className="divide-y divide-slate-100">
          {shown.map((message) => {
            const state = deliveryState(message);
            return (
              <tr key={message.id} className="align-top">
                <td className="px-3 py-2 whitespace-nowrap text-slate-600">
                  {localTime(message.sent_at ?? message.created_at)}
                </td>
                <td className="px-3 py-2 text-slate-800">{kindLabel(message.kind)}</td>
                <td className="px-3 py-2 font-mono text-xs text-slate-700">{message.to}</td>
                <td className="px-3 py-2">
                  <span
                    className={`rounded-full px-2 py-0.5 text-xs font-semibold ${TONES[state.tone]}`}
                  >
                    {state.label}
                  </span>
                  {message.last_error && (
                    <p className="mt-1 text-xs break-words text-slate-500">{message.last_error}</p>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <ListPager
        currentPage={page}
        totalItems={messages.length}
        itemsPerPage={ROWS_PER_PAGE}
        onPageChange={setPage}
      />
    </div>
  );
}

export default function DeliveryLog() {
  const { data, loading, error, offline, reload } = useRemoteList({
    endpoint: API.whatsappMessages,
  });
  const messages = offline ? [] : (data?.messages ?? []);
  let body = <DeliveryRows messages={messages} />;
  if (offline) body = <Notice text={DELIVERIES_NEED_CLOUD} />;
  else if (error) body = <Notice text={error} />;
  else if (!loading && messages.length === 0) body = <Notice text={NO_DELIVERIES} />;
  return (
    <Card
      icon={History}
      labelledBy="whatsapp-deliveries-heading"
      title="Gateway Deliveries"
      description="The latest messages sent in the background, with the reason for any that could not be delivered. A gateway that does not answer is tried again, with longer waits each time."
      actions={
        <button
          type="button"
          onClick={reload}
          disabled={loading}
          className="inline-flex items-center gap-1.5 rounded-lg border border-slate-300 px-3 py-1.5 text-xs font-semibold text-slate-700 hover:bg-slate-50 disabled:opacity-50"
        >
          <RefreshCw className="h-3.5 w-3.5" aria-hidden="true" /> Refresh
        </button>
      }
    >
      {body}
    </Card>
  );
}
