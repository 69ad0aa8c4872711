// The service's stores: list, create, edit, block and delete.
import { useState } from 'react';
import { Link } from 'react-router';
import { Ban, CheckCircle2, Eye, Plus, ShieldCheck, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { bulkActionsFor } from '../shared/bulkActions.js';
import DataTable from '../shared/DataTable.jsx';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { asOptions, shortId } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import RowActions from '../shared/RowActions.jsx';
import { Button, PageHeader, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import StoreFormDialog from './StoreFormDialog.jsx';
import { isBlockedStore, nextStoreStatus, STORE_STATUSES, storeStatusTone } from './storeRules.js';

const ROW_TITLES = {
  block: 'Block Store',
  unblock: 'Unblock Store',
  edit: 'Edit Store',
  remove: 'Delete Store',
};

const FILTERS = [{ key: 'status', label: 'Status', options: asOptions(STORE_STATUSES) }];

const BULK = [
  { label: 'Activate Selected', action: 'activate', icon: CheckCircle2 },
  { label: 'Block / Deactivate Selected', action: 'deactivate', icon: Ban },
  { label: 'Delete Selected', action: 'delete', icon: Trash2, variant: 'danger' },
];

function storeColumns({ currency, onToggle, onEdit, onDelete }) {
  return [
    {
      key: 'name',
      label: 'Store Name',
      sortable: true,
      render: (name, row) => (
        <div>
          <Link
            to={`/stores/${encodeURIComponent(row.id)}`}
            title="Click to view full store details"
            className="font-semibold text-slate-900 hover:text-teal-700 hover:underline"
          >
            {name}
          </Link>
          <p className="text-xs text-slate-400">ID: {shortId(row.id)}...</p>
        </div>
      ),
    },
    {
      key: 'pin',
      label: 'Security PIN',
      render: () => (
        <span className="inline-flex items-center gap-1.5 font-mono text-slate-500">
          <ShieldCheck className="h-4 w-4 text-teal-600" aria-hidden="true" />
          ••••
        </span>
      ),
    },
    {
      key: 'email',
      label: 'Contact Info',
      sortable: true,
      render: (email, row) => (
        <div>
          <p>{email || '-'}</p>
          <p className="text-xs text-slate-500">{row.phone || '-'}</p>
        </div>
      ),
    },
    {
      key: 'balance',
      label: 'Balance',
      sortable: true,
      render: (balance, row) => (
        <span className="font-semibold">{moneyText(balance, storeCurrency(row, currency))}</span>
      ),
    },
    {
      key: 'status',
      label: 'Status',
      sortable: true,
      render: (status) => <Tag tone={storeStatusTone(status)}>{status || '-'}</Tag>,
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <RowActions
          blocked={isBlockedStore(row.status)}
          titles={ROW_TITLES}
          onToggle={() => onToggle(row)}
          onEdit={() => onEdit(row)}
          onDelete={() => onDelete(row)}
        >
          <Link
            to={`/stores/${encodeURIComponent(row.id)}`}
            title="View Full Store Details Page"
            aria-label="View Full Store Details Page"
            className="rounded-lg p-1.5 text-slate-500 transition hover:bg-slate-100 hover:text-slate-900"
          >
            <Eye className="h-4 w-4" aria-hidden="true" />
          </Link>
        </RowActions>
      ),
    },
  ];
}

function ConsoleStoresPage() {
  const currency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformStores, selectable: true });
  // null, or {store} with null for a new store.
  const [openDialog, setOpenDialog] = useState(null);

  const writes = recordWrites(list, {
    collectionUrl: API.platformStores,
    recordUrl: API.platformStore,
    texts: {
      save: 'Failed to save store: ',
      status: 'Failed to update store status: ',
      remove: 'Failed to delete store: ',
    },
  });

  const columns = storeColumns({
    currency,
    onToggle: (row) => writes.setStatus(row, nextStoreStatus(row.status)),
    onEdit: (row) => setOpenDialog({ store: row }),
    onDelete: (row) =>
      writes.remove(
        row,
        `Are you sure you want to delete store '${row.name}'? This action cannot be undone.`,
      ),
  });

  const save = async (form) => {
    if ((await writes.save(openDialog.store, form)).ok) setOpenDialog(null);
  };

  return (
    <div>
      <PageHeader
        title="Store Management"
        description="Register, configure, block and remove the stores (tenants) of the platform."
      >
        <Button variant="primary" icon={Plus} onClick={() => setOpenDialog({ store: null })}>
          Add New Store
        </Button>
      </PageHeader>
      <DataTable
        columns={columns}
        filters={FILTERS}
        bulkActions={bulkActionsFor(list, {
          url: API.platformStoresBulk,
          noun: 'store',
          actions: BULK,
        })}
        {...list.tableProps}
      />
      {openDialog && (
        <StoreFormDialog
          store={openDialog.store}
          onSave={save}
          onClose={() => setOpenDialog(null)}
        />
      )}
    </div>
  );
}

export default operatorOnly(ConsoleStoresPage);
