// Registering a customer at the counter: in the cloud, or, without an answer from it, on the
// device with the registration queued for the cloud.
import { API } from '../../core/api/apiPaths.js';
import { sendOrQueue } from '../../core/api/sendOrQueue.js';

export const REGISTRATION_FAILED_TEXT = 'Error creating customer';

// Resolves with the customer record; rejects with the message to show when the cloud refused
// the registration or the device could not keep it.
export async function registerCustomer(name, phone) {
  const result = await sendOrQueue({ method: 'post', url: API.customers, data: { name, phone } });
  if (!result.ok) throw new Error(result.message || REGISTRATION_FAILED_TEXT);
  if (!result.data?.customer) throw new Error(result.data?.message || REGISTRATION_FAILED_TEXT);
  return result.data.customer;
}

export function registrationErrorMessage(error) {
  return error?.message || REGISTRATION_FAILED_TEXT;
}
