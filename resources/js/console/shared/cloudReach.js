// Whether the console's latest cloud call got an answer from the cloud. The console header shows
// it, so the gateway pill never claims the API is online while the cloud cannot be reached.
import { useSyncExternalStore } from 'react';

export const REACH = Object.freeze({
  unknown: 'unknown',
  online: 'online',
  unreachable: 'unreachable',
});

let reach = REACH.unknown;
const listeners = new Set();

export function reportCloudReach(answered) {
  const next = answered ? REACH.online : REACH.unreachable;
  if (next === reach) return;
  reach = next;
  for (const listener of listeners) listener();
}

function subscribe(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCloudReach() {
  return useSyncExternalStore(subscribe, () => reach);
}
