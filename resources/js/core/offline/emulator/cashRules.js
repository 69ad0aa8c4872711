// Cash register entries recorded on the device and their list with the drawer summary.
import { API } from '../../api/apiPaths.js';
import { readLocalJsonStrict, STORAGE_KEYS, writeLocalJson } from '../localKeys.js';
import { toNumber } from '../normalize.js';
import { queueWrite } from './queue.js';
import { localDate } from '../../localDate.js';
import { readBalance, writeBalance } from './storeRecord.js';

export const DEFAULT_REASON = 'Cash Register Entry';
export const AMOUNT_MESSAGE = 'The amount must be a number above 0 and at most 1e12.';
export const MAX_REASON_LENGTH = 500;
const MAX_AMOUNT = 1e12;

// Whether an amount is one the cloud takes for a cash entry or a due payment.
export function isPayableAmount(amount) {
  return amount > 0 && amount <= MAX_AMOUNT;
}

function readTransactions() {
  const list = readLocalJsonStrict(STORAGE_KEYS.offlineTransactions, []);
  return Array.isArray(list) ? list : [];
}

// Money as the cloud reads and keeps it: a number, or text that is wholly a number, in whole
// paise (cents); anything else is NaN, which no rule accepts as an amount.
export function toCents(value) {
  const number =
    typeof value === 'number'
      ? value
      : typeof value === 'string' && value.trim() !== ''
        ? Number(value.trim())
        : NaN;
  return Number.isFinite(number) ? Math.round(number * 100) / 100 : NaN;
}

// An entry without a type is a deposit ("in") for both the balance and the stored entry; a
// withdrawal never takes the balance below 0 but is recorded with its full amount. The cloud
// applies the same rule, so an entry recorded here is never refused when it is uploaded.
export function applyCashEntry(balance, { type, amount }) {
  return toCents(type === 'out' ? Math.max(0, balance - amount) : balance + amount);
}

// The entry as it is applied and sent to the cloud, or an Error naming what is wrong with it:
// the cloud refuses the same bodies with the same messages.
export function readCashEntry(body) {
  const type = body.type === undefined || body.type === null || body.type === '' ? 'in' : body.type;
  const amount = toCents(body.amount);
  const reason = String(body.reason ?? '').trim() || DEFAULT_REASON;
  if (type !== 'in' && type !== 'out') return new Error('The type must be in or out.');
  if (!isPayableAmount(amount)) return new Error(AMOUNT_MESSAGE);
  if (reason.length > MAX_REASON_LENGTH) return new Error('The reason is too long.');
  return { type, amount, reason };
}

// The drawer movement of an entry, worked out before anything is written: a malformed store
// record or entry list throws here, while nothing has changed yet. `commit()` moves the
// device's drawer and lists the movement first among the device's cash entries.
export function planDrawerEntry({ type, amount, reason }, now = new Date()) {
  const earlier = readTransactions();
  const currentBalance = applyCashEntry(readBalance(), { type, amount });
  const transaction = {
    id: `TX-${Date.now()}`,
    reason,
    amount,
    type,
    created_at: now.toISOString(),
    date: localDate(now),
  };
  const commit = () => {
    writeBalance(currentBalance);
    writeLocalJson(STORAGE_KEYS.offlineTransactions, [transaction, ...earlier]);
  };
  return { transaction, currentBalance, commit };
}

// The entry is queued before the drawer changes: the drawer lives in localStorage, outside the
// queue's transaction, and must not move for an entry that will never reach the cloud. The
// queued body is the entry as applied here, so the cloud applies exactly the same.
async function recordEntry(request) {
  const entry = readCashEntry(request.body);
  if (entry instanceof Error) throw entry;
  const planned = planDrawerEntry(entry);
  await queueWrite(request, planned.transaction.id, entry);
  planned.commit();
  return {
    status: 'success',
    transaction: planned.transaction,
    current_balance: planned.currentBalance,
  };
}

async function listTransactions() {
  const list = readTransactions();
  const sumOf = (type) =>
    toCents(
      list
        .filter((entry) => entry.type === type)
        .reduce((sum, entry) => sum + toNumber(entry.amount), 0),
    );
  return {
    status: 'success',
    transactions: { data: list, total: list.length },
    summary: {
      current_balance: readBalance(),
      total_cash_in: sumOf('in'),
      total_cash_out: sumOf('out'),
    },
  };
}

export const cashRules = [
  {
    matches: (path) => path.includes(API.transactions),
    methods: ['post'],
    answer: recordEntry,
  },
  {
    matches: (path) => path.includes(API.transactions),
    methods: ['get'],
    answer: listTransactions,
  },
];
