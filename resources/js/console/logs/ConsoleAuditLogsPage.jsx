// The cloud's audit and synchronisation log: list, delete and purge.
import { useState } from 'react';
import { Eraser, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { confirmAndWrite } from '../shared/cloudCalls.js';
import { localDateTime } from '../shared/dates.js';
import ListPage from '../shared/ListPage.jsx';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { nameOf } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import { Button, IconButton, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import { logTagTone } from './logTags.js';

const FILTERS = [
  {
    key: 'action',
    label: 'Event Type',
    options: [
      { label: 'Sync Events', value: 'SYNC_SUCCESSFUL' },
      { label: 'Store Operations', value: 'STORE_UPDATED' },
      { label: 'Product Operations', value: 'PRODUCT_STATUS_CHANGED' },
    ],
  },
];

const BULK = {
  url: API.platformLogsBulk,
  failurePrefix: 'Failed to delete logs: ',
  actions: [
    {
      label: 'Delete Selected Logs',
      action: 'delete',
      icon: Trash2,
      variant: 'danger',
      confirmText: (count) => `Are you sure you want to delete ${count} selected log record(s)?`,
    },
  ],
};

const PURGE_DAYS = 7;
const PURGES = {
  old: {
    days: PURGE_DAYS,
    confirmText: `Are you sure you want to purge all audit & sync logs older than ${PURGE_DAYS} days?`,
  },
  all: {
    days: 0,
    confirmText:
      'WARNING: Are you sure you want to completely clear and delete ALL system audit logs? This action cannot be undone.',
  },
};

function logColumns({ onDelete }) {
  return [
    {
      key: 'action',
      label: 'Action Event',
      sortable: true,
      render: (action) => (
        <Tag tone={logTagTone(action)} mono>
          {action || '-'}
        </Tag>
      ),
    },
    { key: 'details', label: 'Details', className: 'max-w-md' },
    { key: 'user', label: 'Initiator', render: (user) => nameOf(user, 'System Auto') },
    {
      key: 'ip_address',
      label: 'IP Origin',
      sortable: true,
      render: (ip) => <span className="font-mono text-xs">{ip || '127.0.0.1'}</span>,
    },
    {
      key: 'created_at',
      label: 'Timestamp',
      sortable: true,
      className: 'whitespace-nowrap',
      render: (date) => localDateTime(date),
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <IconButton
          icon={Trash2}
          title="Delete Log Entry"
          tone="red"
          onClick={() => onDelete(row)}
        />
      ),
    },
  ];
}

function ConsoleAuditLogsPage() {
  const list = useServerList({ endpoint: API.platformLogs, perPage: 15, selectable: true });
  const [purging, setPurging] = useState(null);

  const purge = async (kind) => {
    const { days, confirmText } = PURGES[kind];
    if (!window.confirm(confirmText)) return;
    setPurging(kind);
    const result = await confirmAndWrite({
      request: { method: 'delete', url: API.platformLogsClear, params: { days } },
      failurePrefix: 'Failed to clear logs: ',
    });
    setPurging(null);
    if (!result.ok) return;
    window.alert(result.data.message || 'Logs cleaned successfully.');
    list.firstPage();
  };

  const writes = recordWrites(list, {
    recordUrl: API.platformLog,
    texts: { remove: 'Failed to delete log entry: ' },
  });
  const columns = logColumns({
    onDelete: (row) => writes.remove(row, 'Are you sure you want to delete this log record?'),
  });

  return (
    <ListPage
      title="System Audit Trail & Sync Logs"
      description="Security audit records of POS client sync events and administrative operations."
      actions={
        <>
          <Button
            icon={Eraser}
            title="Purge logs older than 7 days"
            disabled={purging !== null}
            onClick={() => purge('old')}
          >
            Purge &gt; 7 Days
          </Button>
          <Button
            variant="danger"
            icon={Trash2}
            title="Clear all audit and sync logs"
            disabled={purging !== null}
            onClick={() => purge('all')}
          >
            {purging === 'all' ? 'Clearing...' : 'Clear All Logs'}
          </Button>
        </>
      }
      list={list}
      columns={columns}
      filters={FILTERS}
      bulk={BULK}
    />
  );
}

export default operatorOnly(ConsoleAuditLogsPage);
