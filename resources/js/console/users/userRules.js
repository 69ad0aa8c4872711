// User ranks, statuses and the user form. PINs are write-only: the form never shows a stored
// PIN, and an empty PIN or password on an edit keeps the stored one.

export const RANKS = ['Super Admin', 'Admin', 'Staff'];
export const RANK_CHOICES = [
  { value: 'Staff', label: 'Staff (Cashier)' },
  { value: 'Admin', label: 'Admin (Store Manager)' },
  { value: 'Super Admin', label: 'Super Admin' },
];
export const USER_STATUSES = ['Active', 'Inactive', 'Suspended'];

const BLOCKED = new Set(['Suspended', 'Blocked']);

export const isBlockedUser = (status) => BLOCKED.has(status);

// Block or unblock: only an active user becomes suspended; any other status becomes active.
export const nextUserStatus = (status) => (status === 'Active' ? 'Suspended' : 'Active');

export function rankTone(rank) {
  if (rank === 'Super Admin') return 'purple';
  return rank === 'Admin' ? 'blue' : 'grey';
}

export function newUserForm(storeChoices) {
  return {
    name: '',
    phone: '',
    email: '',
    password: '',
    pin: '',
    rank: 'Staff',
    status: 'Active',
    store_id: storeChoices[0]?.value ?? '',
  };
}

const text = (value) => (value === null || value === undefined ? '' : String(value));

export function userFormOf(row) {
  return {
    name: text(row.name),
    phone: text(row.phone),
    email: text(row.email),
    password: '',
    pin: '',
    rank: row.rank || 'Staff',
    status: row.status || 'Active',
    store_id: text(row.store_id),
  };
}

// The form dialog of a new user (null) or of an existing one. The password and PIN fields are
// write-only: an edit starts them empty and an empty one keeps what is stored.
export function userFormDialog(user, storeChoices) {
  const editing = Boolean(user);
  const fields = [
    { name: 'name', label: 'Full Name *', required: true, placeholder: 'e.g. Priya Sharma' },
    { name: 'phone', label: 'Phone', placeholder: '+1 (800) 000-0000' },
    {
      name: 'email',
      label: 'Email Address *',
      type: 'email',
      required: true,
      placeholder: 'cashier@example.com',
      wide: true,
    },
    {
      name: 'password',
      label: editing ? 'Password (leave blank to keep)' : 'Password *',
      type: 'password',
      required: !editing,
      autoComplete: 'new-password',
      placeholder: '••••••••',
    },
    {
      name: 'pin',
      label: editing ? 'POS Cashier PIN (leave blank to keep)' : 'POS Cashier PIN (4 Digits)',
      type: 'password',
      inputMode: 'numeric',
      autoComplete: 'off',
      maxLength: 6,
      pattern: '[0-9]{4,6}',
      title: '4 to 6 digits',
      placeholder: '1234',
    },
    { name: 'rank', label: 'Role / Rank', kind: 'select', options: RANK_CHOICES },
    { name: 'status', label: 'Status', kind: 'select', options: USER_STATUSES },
    {
      name: 'store_id',
      label: 'Assigned Store',
      kind: 'select',
      options: [{ value: '', label: 'Global (None)' }, ...storeChoices],
      wide: true,
    },
  ];
  return {
    title: editing ? 'Edit User Credentials' : 'Add New User & Cashier',
    submitLabel: editing ? 'Update User' : 'Create User',
    initial: editing ? userFormOf(user) : newUserForm(storeChoices),
    fields,
  };
}
