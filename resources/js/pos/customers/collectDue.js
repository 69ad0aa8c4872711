// Recording a due payment. The payment's "DUE-" reference is made before anything is sent and
// travels with the online call and with the queued record, so the cloud applies the payment
// once even when the online call reached it and its answer was lost.
import { API } from '../../core/api/apiPaths.js';
import { newClientRef } from '../../core/api/clientRef.js';
import { isTotalOffline } from '../../core/api/operatingMode.js';
import { keepOnDevice, sendOrQueue } from '../../core/api/sendOrQueue.js';

// One of:
// - {kind: 'recorded', customer, whatsappUrl}: the cloud took it (or the total-offline
//   terminal's own books did);
// - {kind: 'queued', customer}: kept on this device, the customer's due lowered there, and
//   queued for the cloud;
// - {kind: 'refused', message}: the cloud refused it; nothing was kept;
// - {kind: 'failed', message}: neither the cloud nor this device kept it.
// `customer` is the customer with the lowered due when the answer carries it.
export async function collectDue(customerId, { amount, paymentMethod, note }) {
  const request = {
    method: 'post',
    url: API.collectDue(customerId),
    data: { amount, payment_method: paymentMethod, note },
    clientRef: newClientRef('DUE-'),
  };
  let result = await sendOrQueue(request);
  if (result.ok && !result.offline && result.data?.status !== 'success') {
    // An answer that does not say the payment was recorded: kept here under the same
    // reference, which the cloud answers with its first answer if it did record it.
    console.warn(
      'Network error collecting due online, falling back to offline queue:',
      result.data,
    );
    result = await keepOnDevice(request);
  }
  if (result.refused) return { kind: 'refused', message: result.message };
  if (!result.ok) return { kind: 'failed', message: result.message };
  const customer = result.data?.customer;
  if (result.offline && !isTotalOffline()) return { kind: 'queued', customer };
  return { kind: 'recorded', customer, whatsappUrl: result.data?.whatsapp_url };
}
