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
