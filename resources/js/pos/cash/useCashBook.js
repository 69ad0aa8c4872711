// The drawer's entries and summary for the current filters: the latest answer (useRemoteList);
// a failed load leaves the last answer on screen.
import { useState } from 'react';
import { API } from '../../core/api/apiPaths.js';
import { useRemoteList } from '../../core/api/useRemoteList.js';
import { START_SUMMARY, entriesOf } from './cashEntries.js';

export function useCashBook({ type, search }) {
  const remote = useRemoteList({
    endpoint: API.transactions,
    params: { type: type || undefined, search: search || undefined },
  });
  const [shown, setShown] = useState({ answer: null, entries: [], summary: START_SUMMARY });
  if (remote.data && remote.data !== shown.answer) {
    setShown({
      answer: remote.data,
      entries: entriesOf(remote.data),
      summary: remote.data.summary ?? shown.summary,
      fromCloud: !remote.offline,
    });
  }
  return {
    entries: shown.entries,
    summary: shown.summary,
    fromCloud: Boolean(shown.fromCloud),
    loading: remote.loading,
    reload: remote.reload,
  };
}
