// Recording a cash drawer entry: in the cloud, or, when the cloud gives no answer, on this
// device (whose drawer never goes below 0) with the entry queued for the cloud.
import { API } from '../../core/api/apiPaths.js';
import { newClientRef } from '../../core/api/clientRef.js';
import { isTotalOffline, shouldRouteOffline } from '../../core/api/operatingMode.js';
import { sendOrQueue } from '../../core/api/sendOrQueue.js';
import { formatMoney, money } from '../books/money.js';

export const RECORD_FAILED_TEXT = 'Error recording transaction';

export function successText({ type, amountText }, cur) {
  const what = type === 'in' ? 'Cash Deposit' : 'Cash Withdrawal';
  return `${what} of ${cur} ${amountText} recorded.`;
}

export const QUEUED_TEXT =
  'Saved on this terminal; it is sent to the cloud when the connection is back.';

// Online, a withdrawal larger than the drawer is asked about before it is sent: the drawer
// will stop at 0 while the whole amount is recorded.
export function overdrawQuestion({ type, amount }, balance, cur) {
  if (type !== 'out' || shouldRouteOffline() || !(amount > balance)) return null;
  return (
    `The drawer holds ${formatMoney(cur, balance)}. A cash out of ${formatMoney(cur, amount)} ` +
    `leaves it at ${cur} ${money(0)}. Record it anyway?`
  );
}

// {kind: 'recorded', queued, currentBalance} | {kind: 'failed', message} | {kind: 'unconfirmed'}
// (an answer that does not say the entry was recorded).
export async function recordCashEntry({ type, amount, reason }) {
  const result = await sendOrQueue({
    method: 'post',
    url: API.transactions,
    data: { reason, amount, type },
    clientRef: newClientRef('TX-'),
  });
  if (!result.ok) return { kind: 'failed', message: result.message || RECORD_FAILED_TEXT };
  if (result.data?.status !== 'success') return { kind: 'unconfirmed' };
  return {
    kind: 'recorded',
    queued: result.offline && !isTotalOffline(),
    currentBalance: result.data.current_balance,
  };
}
