// Registering a customer from the customer book: in the cloud, or, when the cloud gives no
// answer, on this device with the registration queued for the cloud (the local API emulator
// stores it and queues it). A refusal keeps nothing.
import { API } from '../../core/api/apiPaths.js';
import { sendOrQueue } from '../../core/api/sendOrQueue.js';

export const EMPTY_CUSTOMER = Object.freeze({ name: '', phone: '', email: '', address: '' });

// {kind: 'created'} | {kind: 'local', customer} | {kind: 'refused' | 'failed', message}
export async function saveNewCustomer(form) {
  const result = await sendOrQueue({ method: 'post', url: API.customers, data: { ...form } });
  if (result.refused) return { kind: 'refused', message: result.message };
  if (!result.ok) return { kind: 'failed', message: result.message };
  if (result.offline) return { kind: 'local', customer: result.data?.customer };
  return { kind: 'created' };
}
