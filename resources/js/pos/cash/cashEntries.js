// Reading the cash drawer's answers and how each entry is shown.

export const START_SUMMARY = Object.freeze({
  current_balance: 0,
  total_cash_in: 0,
  total_cash_out: 0,
});

// The entries of an answer: `transactions.data`, else `transactions` when it is a list, else
// `data`.
export function entriesOf(answer) {
  if (Array.isArray(answer?.transactions?.data)) return answer.transactions.data;
  if (Array.isArray(answer?.transactions)) return answer.transactions;
  if (Array.isArray(answer?.data)) return answer.data;
  return [];
}

// "in" is a deposit; any other type is shown as money going out.
export function entryLook(entry) {
  return entry?.type === 'in'
    ? { badge: 'Cash In', sign: '+', tone: 'in' }
    : { badge: 'Cash Out', sign: '-', tone: 'out' };
}
