// The emulator's queueing rule: writes answered locally are queued for replay, except in
// total-offline mode, whose work never reaches the cloud.
import { isTotalOffline } from '../../api/operatingMode.js';
import { queueOfflineMutation } from '../queues.js';

export async function queueWrite(request, localId, data = request.body) {
  if (isTotalOffline()) return;
  await queueOfflineMutation({ method: request.method, url: request.path, data, localId });
}
