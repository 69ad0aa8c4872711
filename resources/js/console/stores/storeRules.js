// Store statuses and the store form.

export const STORE_STATUSES = ['Active', 'Blocked', 'Inactive', 'Pending'];

const BLOCKED = new Set(['Blocked', 'Suspended']);

export const isBlockedStore = (status) => BLOCKED.has(status);

// Block or unblock: only an active store becomes blocked; any other status becomes active.
export const nextStoreStatus = (status) => (status === 'Active' ? 'Blocked' : 'Active');

export function storeStatusTone(status) {
  if (status === 'Active') return 'green';
  return isBlockedStore(status) ? 'red' : 'amber';
}

const FORM_FIELDS = [
  'name',
  'email',
  'phone',
  'currency',
  'vat_percent',
  'status',
  'address',
  'receipt_header',
  'receipt_footer',
];

export function newStoreForm() {
  return {
    name: '',
    email: '',
    phone: '',
    currency: '$',
    vat_percent: '0',
    status: 'Active',
    address: '',
    receipt_header: '',
    receipt_footer: '',
  };
}

const orEmpty = (value) => (value === null || value === undefined ? '' : value);

export function storeFormOf(row) {
  const form = Object.fromEntries(FORM_FIELDS.map((field) => [field, orEmpty(row[field])]));
  return {
    ...form,
    currency: row.currency || '₹',
    vat_percent: orEmpty(row.vat_percent) === '' ? '0' : String(row.vat_percent),
    status: row.status || 'Active',
  };
}

const STORE_FIELDS = [
  {
    name: 'name',
    label: 'Store Name *',
    required: true,
    placeholder: 'e.g. Flagship Superstore',
    wide: true,
  },
  { name: 'email', label: 'Email', type: 'email', placeholder: 'store@example.com' },
  { name: 'phone', label: 'Phone', placeholder: '+1 (800) 000-0000' },
  { name: 'currency', label: 'Currency', placeholder: '$' },
  { name: 'vat_percent', label: 'VAT %', type: 'number', step: '0.01', placeholder: '0' },
  { name: 'status', label: 'Status', kind: 'select', options: STORE_STATUSES },
  {
    name: 'address',
    label: 'Physical Address',
    kind: 'textarea',
    placeholder: 'Street, City, Country',
    wide: true,
  },
];

// The form dialog of a new store (null) or of an existing one.
export function storeFormDialog(store) {
  if (!store)
    return {
      title: 'Register New Store',
      submitLabel: 'Create Store',
      initial: newStoreForm(),
      fields: STORE_FIELDS,
    };
  return {
    title: `Edit Store: ${store.name}`,
    submitLabel: 'Update Store',
    initial: storeFormOf(store),
    fields: STORE_FIELDS,
  };
}
