// Cash register entries recorded on the device and their list with the drawer summary.
import { API } from '../../api/apiPaths.js';
import { readLocalJsonStrict, STORAGE_KEYS, writeLocalJson } from '../localKeys.js';
import { toNumber } from '../normalize.js';
import { queueWrite } from './queue.js';
import { localDate } from '../../localDate.js';
import { readBalance, writeBalance } from './storeRecord.js';

function readTransactions() {
  const list = readLocalJsonStrict(STORAGE_KEYS.offlineTransactions, []);
  return Array.isArray(list) ? list : [];
}

// An entry without a type is a deposit ("in") for both the balance and the stored entry; a
// withdrawal never takes the balance below 0 but is recorded with its full amount.
export function applyCashEntry(balance, { type, amount }) {
  return type === 'out' ? Math.max(0, balance - amount) : balance + amount;
}

// The entry is queued before the drawer changes: the drawer lives in localStorage, outside the
// queue's transaction, and must not move for an entry that will never reach the cloud.
async function recordEntry(request) {
  const earlier = readTransactions();
  const amount = toNumber(request.body.amount);
  const type = request.body.type || 'in';
  const currentBalance = applyCashEntry(readBalance(), { type, amount });
  const now = new Date();
  const transaction = {
    id: `TX-${Date.now()}`,
    reason: request.body.reason || 'Cash Register Entry',
    amount,
    type,
    created_at: now.toISOString(),
    date: localDate(now),
  };
  await queueWrite(request, transaction.id);
  writeBalance(currentBalance);
  writeLocalJson(STORAGE_KEYS.offlineTransactions, [transaction, ...earlier]);
  return { status: 'success', transaction, current_balance: currentBalance };
}

async function listTransactions() {
  const list = readTransactions();
  const sumOf = (type) =>
    list
      .filter((entry) => entry.type === type)
      .reduce((sum, entry) => sum + toNumber(entry.amount), 0);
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
