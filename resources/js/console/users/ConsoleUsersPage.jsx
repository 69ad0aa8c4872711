// Every user account of the platform: operators, store managers and cashiers.
import { useState } from 'react';
import { Ban, CheckCircle2, Pencil, Plus, Trash2, Unlock, XCircle } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { bulkActionsFor } from '../shared/bulkActions.js';
import DataTable from '../shared/DataTable.jsx';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { asOptions, nameOf, rowWithStatus, shortId } from '../shared/records.js';
import { Button, IconButton, PageHeader, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import UserFormDialog from './UserFormDialog.jsx';
import { isBlockedUser, nextUserStatus, RANKS, rankTone, USER_STATUSES } from './userRules.js';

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
        <div className="flex items-center gap-1">
          {isBlockedUser(row.status) ? (
            <IconButton
              icon={Unlock}
              title="Unblock / Activate User"
              tone="green"
              onClick={() => onToggle(row)}
            />
          ) : (
            <IconButton
              icon={Ban}
              title="Block / Suspend User"
              tone="amber"
              onClick={() => onToggle(row)}
            />
          )}
          <IconButton icon={Pencil} title="Edit User" onClick={() => onEdit(row)} />
          <IconButton icon={Trash2} title="Delete User" tone="red" onClick={() => onDelete(row)} />
        </div>
      ),
    },
  ];
}

function ConsoleUsersPage() {
  const list = useServerList({ endpoint: API.platformUsers, selectable: true });
  const storeChoices = useStoreChoices();
  // null, or {user} with null for a new user.
  const [openDialog, setOpenDialog] = useState(null);

  const columns = userColumns({
    onToggle: (row) =>
      list.writeAndReload({
        request: {
          method: 'put',
          url: API.platformUser(row.id),
          data: rowWithStatus(row, nextUserStatus(row.status)),
        },
        failurePrefix: 'Failed to update user status: ',
      }),
    onEdit: (row) => setOpenDialog({ user: row }),
    onDelete: (row) =>
      list.writeAndReload({
        confirmText: `Are you sure you want to delete user '${row.name}'?`,
        request: { method: 'delete', url: API.platformUser(row.id) },
        failurePrefix: 'Failed to delete user: ',
      }),
  });

  const save = async (form) => {
    const user = openDialog.user;
    const result = await list.writeAndReload({
      request: user
        ? { method: 'put', url: API.platformUser(user.id), data: form }
        : { method: 'post', url: API.platformUsers, data: form },
      failurePrefix: 'Failed to save user: ',
    });
    if (result.ok) setOpenDialog(null);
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
