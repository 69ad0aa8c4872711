// Every user account of the platform: operators, store managers and cashiers.
import { CheckCircle2, Plus, Trash2, XCircle } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { asOptions, nameOf, shortId } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import RowActions from '../shared/RowActions.jsx';
import { Button, Tag } from '../shared/ui.jsx';
import { useFormDialog } from '../shared/useFormDialog.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import {
  isBlockedUser,
  nextUserStatus,
  RANKS,
  rankTone,
  userFormDialog,
  USER_STATUSES,
} from './userRules.js';

const ROW_TITLES = {
  block: 'Block / Suspend User',
  unblock: 'Unblock / Activate User',
  edit: 'Edit User',
  remove: 'Delete User',
};

const FILTERS = [
  { key: 'rank', label: 'Role', options: asOptions(RANKS) },
  { key: 'status', label: 'Status', options: asOptions(USER_STATUSES) },
];

const BULK = {
  url: API.platformUsersBulk,
  noun: 'user',
  actions: [
    { label: 'Activate', action: 'activate', icon: CheckCircle2 },
    { label: 'Deactivate', action: 'deactivate', icon: XCircle },
    { label: 'Delete', action: 'delete', icon: Trash2, variant: 'danger' },
  ],
};

function userColumns({ onToggle, onEdit, onDelete }) {
  return [
    {
      key: 'name',
      label: 'Name',
      sortable: true,
      render: (name, row) => (
        <div>
          <p className="font-semibold text-slate-900">{name || '-'}</p>
          <p className="text-xs text-slate-400">ID: {shortId(row.id)}...</p>
        </div>
      ),
    },
    {
      key: 'email',
      label: 'Email & Phone',
      sortable: true,
      render: (email, row) => (
        <div>
          <p className="whitespace-nowrap">{email || '-'}</p>
          <p className="text-xs text-slate-500">{row.phone || '-'}</p>
        </div>
      ),
    },
    {
      key: 'rank',
      label: 'Role / Access',
      sortable: true,
      render: (rank) => <Tag tone={rankTone(rank)}>{rank || 'Staff'}</Tag>,
    },
    {
      key: 'store',
      label: 'Assigned Store',
      render: (store) =>
        nameOf(store, null) ?? <span className="text-slate-400 italic">Platform Wide</span>,
    },
    {
      key: 'pin',
      label: 'POS PIN',
      render: () => <span className="font-mono text-slate-500">••••</span>,
    },
    {
      key: 'status',
      label: 'Status',
      sortable: true,
      render: (status) => <Tag tone={status === 'Active' ? 'green' : 'red'}>{status || '-'}</Tag>,
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <RowActions
          blocked={isBlockedUser(row.status)}
          titles={ROW_TITLES}
          onToggle={() => onToggle(row)}
          onEdit={() => onEdit(row)}
          onDelete={() => onDelete(row)}
        />
      ),
    },
  ];
}

function ConsoleUsersPage() {
  const list = useServerList({ endpoint: API.platformUsers, selectable: true });
  const storeChoices = useStoreChoices();

  const writes = recordWrites(list, {
    collectionUrl: API.platformUsers,
    recordUrl: API.platformUser,
    texts: {
      save: 'Failed to save user: ',
      status: 'Failed to update user status: ',
      remove: 'Failed to delete user: ',
    },
  });
  const form = useFormDialog({
    describe: (user) => userFormDialog(user, storeChoices),
    save: writes.save,
  });

  const columns = userColumns({
    onToggle: (row) => writes.setStatus(row, nextUserStatus(row.status)),
    onEdit: (row) => form.open(row),
    onDelete: (row) => writes.remove(row, `Are you sure you want to delete user '${row.name}'?`),
  });

  return (
    <ListPage
      title="Users & Staff Management"
      description="Configure administrative access, staff cashier PINs, and store assignments."
      actions={
        <Button variant="primary" icon={Plus} onClick={() => form.open(null)}>
          Add New User
        </Button>
      }
      list={list}
      columns={columns}
      filters={FILTERS}
      bulk={BULK}
    >
      {form.dialog}
    </ListPage>
  );
}

export default operatorOnly(ConsoleUsersPage);
