// The queue of payout requests that stores raise against their balance; the operator approves
// or rejects each once.
import { Check, X } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { localDateOnly } from '../shared/dates.js';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { asOptions, nameOf } from '../shared/records.js';
import { Button, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';

const FILTERS = [
  { key: 'status', label: 'Status', options: asOptions(['Pending', 'Approved', 'Rejected']) },
];

function payoutTone(status) {
  if (status === 'Approved') return 'green';
  return status === 'Pending' ? 'amber' : 'red';
}

function payoutColumns({ currencyOf, onDecide }) {
  return [
    {
      key: 'store',
      label: 'Store & Requester',
      render: (store, row) => (
        <div>
          <p className="font-semibold text-slate-900">{nameOf(store, 'Unknown Store')}</p>
          <p className="text-xs text-slate-500">Req by: {nameOf(row.user, '-')}</p>
        </div>
      ),
    },
    {
      key: 'amount',
      label: 'Amount Requested',
      sortable: true,
      render: (amount, row) => (
        <span className="font-semibold">{moneyText(amount, currencyOf(row))}</span>
      ),
    },
    { key: 'payment_method', label: 'Channel' },
    { key: 'account_details', label: 'Account Details' },
    {
      key: 'status',
      label: 'Status',
      sortable: true,
      render: (status) => <Tag tone={payoutTone(status)}>{status || '-'}</Tag>,
    },
    {
      key: 'created_at',
      label: 'Date',
      sortable: true,
      render: (date) => localDateOnly(date),
    },
    {
      key: 'process',
      label: 'Process',
      render: (_value, row) =>
        row.status === 'Pending' ? (
          <div className="flex gap-2">
            <Button variant="success" icon={Check} onClick={() => onDecide(row, 'Approved')}>
              Approve
            </Button>
            <Button variant="danger" icon={X} onClick={() => onDecide(row, 'Rejected')}>
              Reject
            </Button>
          </div>
        ) : (
          <span className="text-sm text-slate-400">Processed</span>
        ),
    },
  ];
}

function ConsolePayoutsPage() {
  const platformCurrency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformPayouts, sortFlipsAlways: true });

  const columns = payoutColumns({
    currencyOf: (row) => storeCurrency(row.store, platformCurrency),
    onDecide: (row, status) =>
      list.writeAndReload({
        confirmText: `Are you sure you want to mark payout as '${status}'?`,
        request: { method: 'put', url: API.platformPayoutStatus(row.id), data: { status } },
        failurePrefix: 'Failed to update payout status: ',
      }),
  });

  return (
    <ListPage
      title="Payout & Withdrawal Requests"
      description="Review, approve, and disburse store balance payout withdrawals."
      list={list}
      columns={columns}
      filters={FILTERS}
    />
  );
}

export default operatorOnly(ConsolePayoutsPage);
