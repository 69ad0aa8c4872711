// Saving part of the store record from a settings page: through the page write path (the cloud,
// else the device store and its queue), then merged into the signed-in store record without its
// secrets. A refusal changes nothing and is shown in an alert.
import { useState } from 'react';
import { REFUSED_MESSAGE, sendOrQueue } from '../../core/api/sendOrQueue.js';
import { withoutStoreSecrets } from '../../core/offline/localKeys.js';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';

// {kind: 'saved' | 'saved-locally', store} | {kind: 'ignored'} (an answer without "success")
// | {kind: 'failed', message} (message null when the cloud gave none).
export async function saveStoreRecord(url, body) {
  const result = await sendOrQueue({ method: 'put', url, data: body });
  if (!result.ok) {
    const ownMessage = !(result.refused && result.message === REFUSED_MESSAGE);
    return { kind: 'failed', message: ownMessage ? result.message : null };
  }
  if (result.data?.status !== 'success') return { kind: 'ignored' };
  return {
    kind: result.offline ? 'saved-locally' : 'saved',
    store: withoutStoreSecrets(result.data.store ?? {}),
  };
}

// texts: {saved(store), savedLocally(store, body), failed}; onApplied(store, body) runs after
// the answer's store was merged into the session.
export function useStoreSave({ url, texts, onApplied }) {
  const { updateStoreState } = useAuth();
  const { refreshPendingCount } = useSync();
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState('');

  async function save(body) {
    setSaving(true);
    setMessage('');
    try {
      const outcome = await saveStoreRecord(url, body);
      if (outcome.kind === 'failed') {
        window.alert(outcome.message ?? texts.failed);
        return;
      }
      if (outcome.kind === 'ignored') return;
      updateStoreState(outcome.store);
      await onApplied?.(outcome.store, body);
      const local = outcome.kind === 'saved-locally';
      // The layouts show the waiting write and offer to send it.
      if (local) refreshPendingCount();
      setMessage(local ? texts.savedLocally(outcome.store, body) : texts.saved(outcome.store));
    } finally {
      setSaving(false);
    }
  }

  return { saving, message, save };
}
