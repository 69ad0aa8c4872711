// Registering a customer at the counter: in the cloud with a network, on the device without.
import apiClient from '../../core/api/apiClient.js';

export async function registerCustomer(name, phone, nowMs = Date.now()) {
  if (!navigator.onLine) return { id: `local_${nowMs}`, name, phone, total_due: 0 };
  const { data } = await apiClient.post('/v1/vendor/customers', { name, phone });
  if (!data?.customer) throw new Error(data?.message || 'Error creating customer');
  return data.customer;
}

export function registrationErrorMessage(error) {
  return (
    error?.response?.data?.message ||
    (error?.response ? null : error?.message) ||
    'Error creating customer'
  );
}
