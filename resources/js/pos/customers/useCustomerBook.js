// The customer book's list and summary for the current search: the cached customers' first rows
// at once (a large book is not read whole for them), then the latest answer (useRemoteList),
// whose customers are written to the cache. A failed
// load leaves list and summary as they were. Also the due payments collected on this device
// that still wait for the cloud, per customer.
import { useCallback, useEffect, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { useRemoteList } from '../../core/api/useRemoteList.js';
import { firstScreenShown } from '../../core/firstScreen.js';
import { loadOfflineStore } from '../../core/offline/onDemand.js';
import { toAmount } from '../books/money.js';

export const START_SUMMARY = Object.freeze({
  total_outstanding_due: 0,
  customers_with_due: 0,
  total_customers: 0,
});

const sameId = (a, b) => String(a) === String(b);
// Cached customers read for the first rows: the largest page.
const FIRST_ROWS = 100;

async function firstCachedCustomers() {
  const store = await loadOfflineStore();
  await store.initDb();
  return store.getFirstCachedCustomers(FIRST_ROWS);
}

// customer id (as text) -> sum of the amounts collected on this device and not yet sent.
async function waitingPayments() {
  const store = await loadOfflineStore();
  const sums = new Map();
  for (const payment of await store.getPendingOfflineDuePayments()) {
    const id = String(payment.customer_id);
    sums.set(id, (sums.get(id) ?? 0) + toAmount(payment.amount));
  }
  return sums;
}

export function useCustomerBook({ search, onlyDue }) {
  const remote = useRemoteList({
    endpoint: API.customers,
    params: { search: search || undefined, has_due: onlyDue ? 1 : undefined },
  });
  // `total`: the cached book's size while only its first rows are shown, else null.
  const [book, setBook] = useState({
    customers: [],
    total: null,
    summary: START_SUMMARY,
    answered: false,
  });
  const [waiting, setWaiting] = useState(() => new Map());
  const [paymentsChanged, setPaymentsChanged] = useState(0);

  useEffect(() => {
    let current = true;
    firstCachedCustomers()
      .then(({ customers, total }) => {
        if (current && customers.length > 0) {
          setBook((shown) => (shown.answered ? shown : { ...shown, customers, total }));
          firstScreenShown();
        }
      })
      .catch((error) => console.error('Cached customers could not be read:', error));
    return () => {
      current = false;
    };
  }, []);

  useEffect(() => {
    const answer = remote.data;
    if (!answer) {
      if (remote.error) console.error('Customers load error:', remote.error);
      return;
    }
    const customers = Array.isArray(answer.customers) ? answer.customers : [];
    setBook((shown) => ({
      customers,
      total: null,
      summary: answer.summary ?? shown.summary,
      answered: true,
    }));
    if (!remote.offline)
      loadOfflineStore()
        .then((store) => store.cacheCustomers(customers))
        .catch((error) => console.error('Failed to cache customers', error));
  }, [remote.data, remote.error, remote.offline]);

  useEffect(() => {
    let current = true;
    waitingPayments()
      .then((sums) => current && setWaiting(sums))
      .catch(() => {});
    return () => {
      current = false;
    };
  }, [remote.data, paymentsChanged]);

  // A due lowered on this device: the customer's due as the device now holds it.
  const showLoweredDue = useCallback((customer) => {
    setPaymentsChanged((n) => n + 1);
    if (!customer) return;
    setBook((shown) => ({
      ...shown,
      customers: shown.customers.map((c) =>
        sameId(c.id, customer.id)
          ? { ...c, total_due: toAmount(customer.total_due).toFixed(2) }
          : c,
      ),
    }));
  }, []);

  // A customer registered on this device, listed first.
  const showNewCustomer = useCallback((customer) => {
    if (!customer) return;
    setBook((shown) => ({
      ...shown,
      customers: [customer, ...shown.customers.filter((c) => !sameId(c.id, customer.id))],
      total: shown.total === null ? null : shown.total + 1,
    }));
  }, []);

  return {
    customers: book.customers,
    total: book.total ?? book.customers.length,
    summary: book.summary,
    loading: remote.loading,
    waiting,
    reload: remote.reload,
    showLoweredDue,
    showNewCustomer,
  };
}
