// The register's rows for the current filters: the offline sales of this device (read again
// after every answer, so a sale synchronised meanwhile moves to the cloud's part) merged with
// the cloud's orders. Only the latest request's answer is kept (useRemoteList).
import { useEffect, useMemo, useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { isTotalOffline } from '../../core/api/operatingMode.js';
import { useRemoteList } from '../../core/api/useRemoteList.js';
import { loadOfflineStore } from '../../core/offline/onDemand.js';
import { cloudOrdersOf, cloudTotalOf, markOffline, mergeInvoices } from './invoiceList.js';

async function readOfflineOrders() {
  try {
    const store = await loadOfflineStore();
    return (await store.getPendingOfflineOrders()).map(markOffline);
  } catch (error) {
    console.error('Invoices load error:', error);
    return [];
  }
}

export function useInvoiceList({ search, status, date }) {
  const remote = useRemoteList({
    endpoint: API.orders,
    params: { search: search || undefined, status: status || undefined, date: date || undefined },
  });
  const [offlineOrders, setOfflineOrders] = useState(null);

  useEffect(() => {
    let current = true;
    readOfflineOrders().then((orders) => {
      if (current) setOfflineOrders(orders);
    });
    return () => {
      current = false;
    };
  }, [remote.data]);

  // A device answer while the terminal is only cut off lists the offline sales themselves; a
  // total-offline terminal's device answer is its whole register and is listed unmarked.
  const fromDevice = remote.offline && !isTotalOffline();
  const cloudOrders = useMemo(
    () => (fromDevice ? [] : cloudOrdersOf(remote.data)),
    [fromDevice, remote.data],
  );
  const rows = useMemo(
    () => mergeInvoices(offlineOrders ?? [], cloudOrders),
    [offlineOrders, cloudOrders],
  );
  const cloudTotal = fromDevice ? null : cloudTotalOf(remote.data);
  return {
    rows,
    loading: remote.loading || offlineOrders === null,
    olderInCloud:
      cloudTotal !== null && cloudTotal > cloudOrders.length
        ? { shown: cloudOrders.length, total: cloudTotal }
        : null,
  };
}
