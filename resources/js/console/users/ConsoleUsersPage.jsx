// Every user account of the platform: operators, store managers and cashiers.
import { useState } from 'react';
import { CheckCircle2, Plus, Trash2, XCircle } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { bulkActionsFor } from '../shared/bulkActions.js';
import DataTable from '../shared/DataTable.jsx';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { asOptions, nameOf, shortId } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import RowActions from '../shared/RowActions.jsx';
import { Button, PageHeader, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import UserFormDialog from './UserFormDialog.jsx';
import { isBlockedUser, nextUserStatus, RANKS, rankTone, USER_STATUSES } from './userRules.js';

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

const BULK = [
  { label: 'Activate', action: 'activate', icon: CheckCircle2 },
  { label: 'Deactivate', action: 'deactivate', icon: XCircle },
  { label: 'Delete', action: 'delete', icon: Trash2, variant: 'danger' },
];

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
          <p>{email || '-'}</p>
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
  // null, or {user} with null for a new user.
  const [openDialog, setOpenDialog] = useState(null);

  const writes = recordWrites(list, {
    collectionUrl: API.platformUsers,
    recordUrl: API.platformUser,
    texts: {
      save: 'Failed to save user: ',
      status: 'Failed to update user status: ',
      remove: 'Failed to delete user: ',
    },
  });

  const columns = userColumns({
    onToggle: (row) => writes.setStatus(row, nextUserStatus(row.status)),
    onEdit: (row) => setOpenDialog({ user: row }),
    onDelete: (row) => writes.remove(row, `Are you sure you want to delete user '${row.name}'?`),
  });

  const save = async (form) => {
    if ((await writes.save(openDialog.user, form)).ok) setOpenDialog(null);
  };

  return (
    <div>
      <PageHeader
        title="Users & Staff Management"
        description="Configure administrative access, staff cashier PINs, and store assignments."
      >
        <Button variant="primary" icon={Plus} onClick={() => setOpenDialog({ user: null })}>
          Add New User
        </Button>
      </PageHeader>
      <DataTable
        columns={columns}
        filters={FILTERS}
        bulkActions={bulkActionsFor(list, {
          url: API.platformUsersBulk,
          noun: 'user',
          actions: BULK,
        })}
        {...list.tableProps}
      />
      {openDialog && (
        <UserFormDialog
          user={openDialog.user}
          storeChoices={storeChoices}
          onSave={save}
          onClose={() => setOpenDialog(null)}
        />
      )}
    </div>
  );
}

export default operatorOnly(ConsoleUsersPage);
