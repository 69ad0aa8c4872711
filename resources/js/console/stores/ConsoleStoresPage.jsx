// The service's stores: list, create, edit, block and delete.
import { Link } from 'react-router';
import { Ban, CheckCircle2, Eye, Plus, ShieldCheck, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { asOptions, shortId } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import RowActions from '../shared/RowActions.jsx';
import { Button, Tag } from '../shared/ui.jsx';
import { useFormDialog } from '../shared/useFormDialog.jsx';
import { useServerList } from '../shared/useServerList.js';
import {
  isBlockedStore,
  nextStoreStatus,
  STORE_STATUSES,
  storeFormDialog,
  storeStatusTone,
} from './storeRules.js';

const ROW_TITLES = {
  block: 'Block Store',
  unblock: 'Unblock Store',
  edit: 'Edit Store',
  remove: 'Delete Store',
};

const FILTERS = [{ key: 'status', label: 'Status', options: asOptions(STORE_STATUSES) }];

const BULK = {
  url: API.platformStoresBulk,
  noun: 'store',
  actions: [
    { label: 'Activate Selected', action: 'activate', icon: CheckCircle2 },
    { label: 'Block / Deactivate Selected', action: 'deactivate', icon: Ban },
    { label: 'Delete Selected', action: 'delete', icon: Trash2, variant: 'danger' },
  ],
};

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
          <p className="whitespace-nowrap">{email || '-'}</p>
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

  const writes = recordWrites(list, {
    collectionUrl: API.platformStores,
    recordUrl: API.platformStore,
    texts: {
      save: 'Failed to save store: ',
      status: 'Failed to update store status: ',
      remove: 'Failed to delete store: ',
    },
  });
  const form = useFormDialog({ describe: storeFormDialog, save: writes.save });

  const columns = storeColumns({
    currency,
    onToggle: (row) => writes.setStatus(row, nextStoreStatus(row.status)),
    onEdit: (row) => form.open(row),
    onDelete: (row) =>
      writes.remove(
        row,
        `Are you sure you want to delete store '${row.name}'? This action cannot be undone.`,
      ),
  });

  return (
    <ListPage
      title="Store Management"
      description="Register, configure, block and remove the stores (tenants) of the platform."
      actions={
        <Button variant="primary" icon={Plus} onClick={() => form.open(null)}>
          Add New Store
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

export default operatorOnly(ConsoleStoresPage);
