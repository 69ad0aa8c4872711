// Attaching a customer to the bill from the phone and name inputs.

const isLocalId = (id) => typeof id === 'string' && id.startsWith('local_');

export function customerSuggestions(customers, typed) {
  const term = typed.trim();
  if (!term) return [];
  const lower = term.toLowerCase();
  const found = [];
  for (const customer of customers) {
    const phone = String(customer.phone ?? '');
    const name = String(customer.name ?? '').toLowerCase();
    if (phone.includes(term) || name.includes(lower)) found.push(customer);
    if (found.length === 6) break;
  }
  return found;
}

// State after typing in the phone input: {customer, customerName?, suggestions}.
export function attachByPhone(customers, typed, previous, customerName) {
  const phone = typed.trim();
  if (!phone) return { customer: null, suggestions: [] };
  const suggestions = customerSuggestions(customers, typed);
  const exact = customers.find((c) => String(c.phone ?? '') === phone);
  if (exact) return { customer: exact, customerName: exact.name ?? '', suggestions };
  return {
    customer: {
      id: isLocalId(previous?.id) ? previous.id : undefined,
      name: customerName || 'Walk-in Customer',
      phone,
      total_due: 0,
    },
    suggestions,
  };
}

export function attachByName(typed, previous, customerPhone) {
  return {
    id: previous?.id,
    name: typed || 'Walk-in Customer',
    phone: customerPhone || previous?.phone || '',
    total_due: previous?.total_due || 0,
  };
}

export function findCustomerById(customers, value) {
  return customers.find((c) => String(c.id) === String(value)) ?? null;
}
