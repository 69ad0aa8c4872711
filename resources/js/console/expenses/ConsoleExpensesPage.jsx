// Platform-wide and store-level expenses; their totals lower the net profit the dashboard and
// the business report show.
import { Plus, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { nameOf } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import { Button, IconButton } from '../shared/ui.jsx';
import { useFormDialog } from '../shared/useFormDialog.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import { expenseBody, expenseFormDialog } from './expenseForm.js';

function expenseColumns({ currencyOf, onDelete }) {
  return [
    {
      key: 'title',
      label: 'Expense Title',
      sortable: true,
      render: (title, row) => (
        <div>
          <p className="font-semibold text-slate-900">{title}</p>
          <p className="text-xs text-slate-500">{row.note || 'No description'}</p>
        </div>
      ),
    },
    { key: 'category', label: 'Category', render: (category) => category || 'General' },
    {
      key: 'amount',
      label: 'Amount',
      sortable: true,
      render: (amount, row) => (
        <span className="font-semibold text-red-600">
          -{moneyText(Math.abs(Number(amount) || 0), currencyOf(row))}
        </span>
      ),
    },
    { key: 'store', label: 'Store', render: (store) => nameOf(store, 'Platform Wide') },
    { key: 'date', label: 'Date', sortable: true },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <IconButton icon={Trash2} title="Delete Expense" tone="red" onClick={() => onDelete(row)} />
      ),
    },
  ];
}

function ConsoleExpensesPage() {
  const platformCurrency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformExpenses, sortFlipsAlways: true });
  const storeChoices = useStoreChoices();

  const writes = recordWrites(list, {
    collectionUrl: API.platformExpenses,
    recordUrl: API.platformExpense,
    texts: { save: 'Failed to record expense: ', remove: 'Failed to delete expense: ' },
  });
  const form = useFormDialog({
    describe: () => expenseFormDialog(platformCurrency, storeChoices),
    save: (_record, values) => writes.save(null, expenseBody(values)),
  });

  const columns = expenseColumns({
    currencyOf: (row) => storeCurrency(row.store, platformCurrency),
    onDelete: (row) =>
      writes.remove(row, `Are you sure you want to delete expense '${row.title}'?`),
  });

  return (
    <ListPage
      title="Expenses & Financial Ledger"
      description="Track and audit corporate and store-level operating expenditures."
      actions={
        <Button variant="primary" icon={Plus} onClick={() => form.open(null)}>
          Record Expense
        </Button>
      }
      list={list}
      columns={columns}
    >
      {form.dialog}
    </ListPage>
  );
}

export default operatorOnly(ConsoleExpensesPage);
