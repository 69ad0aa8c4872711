// The platform-wide directory of the customers every store has billed, with each customer's
// invoice history.
import { useState } from 'react';
import { History } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { localDateOnly } from '../shared/dates.js';
import { moneyText, storeCurrency, toAmount } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { nameOf } from '../shared/records.js';
import { Button, Tag } from '../shared/ui.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import CustomerHistoryDialog from './CustomerHistoryDialog.jsx';

const initialsOf = (name) => (name || '').trim().slice(0, 2).toUpperCase() || 'C';

function customerColumns({ currencyOf, onHistory }) {
  return [
    {
      key: 'customer_name',
      label: 'Customer Name & Contact',
      render: (name, row) => (
        <div className="flex items-center gap-3">
          <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-slate-900 text-xs font-bold text-teal-300">
            {initialsOf(name)}
          </span>
          <div>
            <p className="font-semibold text-slate-900">{name || 'Walk-in Customer'}</p>
            <p className="text-xs text-slate-500">{row.customer_phone}</p>
          </div>
        </div>
      ),
    },
    { key: 'store', label: 'Store Tenant', render: (store) => nameOf(store, 'Retail Store') },
    {
      key: 'total_orders',
      label: 'Total Orders',
      sortable: true,
      render: (orders) => `${Number(orders) || 0} Bills`,
    },
    {
      key: 'total_spent',
      label: 'Total Spent',
      sortable: true,
      render: (spent, row) => (
        <span className="font-semibold">{moneyText(spent, currencyOf(row))}</span>
      ),
    },
    {
      key: 'total_due',
      label: 'Due / Credit',
      sortable: true,
      render: (due, row) =>
        toAmount(due) > 0 ? (
          <Tag tone="red">{moneyText(due, currencyOf(row))} Due</Tag>
        ) : (
          <span className="text-sm font-semibold text-emerald-600">
            Clear ({moneyText(0, currencyOf(row))})
          </span>
        ),
    },
    {
      key: 'last_order_date',
      label: 'Last Purchase',
      sortable: true,
      render: (date) => localDateOnly(date, 'N/A'),
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <Button icon={History} title="View Customer Order History" onClick={() => onHistory(row)}>
          Order History
        </Button>
      ),
    },
  ];
}

function ConsoleCustomersPage() {
  const platformCurrency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformCustomers, sortBy: 'last_order_date' });
  const storeChoices = useStoreChoices();
  // null, or {customer} whose history is open.
  const [openDialog, setOpenDialog] = useState(null);
  const currencyOf = (row) => storeCurrency(row.store, platformCurrency);

  const filters = [
    { key: 'store_id', label: 'Store', options: storeChoices },
    {
      key: 'has_due',
      label: 'Due Balance',
      options: [{ label: 'Has Outstanding Due', value: 'true' }],
    },
  ];

  return (
    <ListPage
      title="Customer Contacts Directory"
      description="Every customer billed by any store of the platform, with their spend and dues."
      list={list}
      columns={customerColumns({
        currencyOf,
        onHistory: (customer) => setOpenDialog({ customer }),
      })}
      filters={filters}
    >
      {openDialog && (
        <CustomerHistoryDialog
          customer={openDialog.customer}
          currency={currencyOf(openDialog.customer)}
          onClose={() => setOpenDialog(null)}
        />
      )}
    </ListPage>
  );
}

export default operatorOnly(ConsoleCustomersPage);
