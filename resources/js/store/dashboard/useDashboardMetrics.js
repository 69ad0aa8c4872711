// The dashboard's metrics: the cached record at once, then one request per visit when the
// browser reports a network. Every failure keeps the figures already shown.
import { useEffect, useState } from 'react';
import apiClient from '../../core/api/apiClient.js';
import { API } from '../../core/api/apiPaths.js';
import { readLocalJson, STORAGE_KEYS, writeLocalJson } from '../../core/offline/localKeys.js';
import { INITIAL_METRICS } from './dashboardFigures.js';

function cachedMetrics() {
  const cached = readLocalJson(STORAGE_KEYS.dashboardMetrics);
  return cached && typeof cached === 'object' ? cached : INITIAL_METRICS;
}

function remember(metrics) {
  try {
    writeLocalJson(STORAGE_KEYS.dashboardMetrics, metrics);
  } catch {
    // a full storage keeps the previous figures for the next visit
  }
}

export default function useDashboardMetrics(client = apiClient) {
  const [metrics, setMetrics] = useState(cachedMetrics);

  useEffect(() => {
    if (!navigator.onLine) return undefined;
    let current = true;
    client
      .get(API.dashboard)
      .then(({ data }) => {
        const received = data?.metrics;
        if (!received || typeof received !== 'object') return;
        remember(received);
        if (current) setMetrics(received);
      })
      .catch((error) => console.warn('Dashboard fetch offline:', error?.message ?? error));
    return () => {
      current = false;
    };
  }, [client]);

  return metrics;
}
