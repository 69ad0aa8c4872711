// Every store's products in one catalogue: edit, block or delete them.
import { Ban, CheckCircle2, Trash2 } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import ListPage from '../shared/ListPage.jsx';
import { moneyText, storeCurrency } from '../shared/money.js';
import { operatorOnly } from '../shared/OperatorOnly.jsx';
import { usePlatformCurrency } from '../shared/platformCurrency.js';
import { asOptions, nameOf } from '../shared/records.js';
import { recordWrites } from '../shared/recordWrites.js';
import RowActions from '../shared/RowActions.jsx';
import { Tag } from '../shared/ui.jsx';
import { useFormDialog } from '../shared/useFormDialog.jsx';
import { useServerList } from '../shared/useServerList.js';
import { useStoreChoices } from '../shared/useStoreChoices.js';
import ProductThumb from './ProductThumb.jsx';
import {
  nextProductStatus,
  productBody,
  productFormDialog,
  productCost,
  productStock,
  PRODUCT_STATUSES,
} from './productRules.js';

const ROW_TITLES = {
  block: 'Block Product',
  unblock: 'Unblock Product',
  edit: 'Edit Product',
  remove: 'Delete Product',
};

const BULK = {
  url: API.platformProductsBulk,
  noun: 'product',
  actions: [
    { label: 'Activate / Unblock Selected', action: 'activate', icon: CheckCircle2 },
    { label: 'Block Selected', action: 'block', icon: Ban },
    { label: 'Delete Selected', action: 'delete', icon: Trash2, variant: 'danger' },
  ],
};

function productColumns({ currencyOf, onToggle, onEdit, onDelete }) {
  return [
    {
      key: 'name',
      label: 'Product Details',
      sortable: true,
      render: (name, row) => (
        <div className="flex items-center gap-3">
          <ProductThumb product={row} />
          <div>
            <p className="font-semibold text-slate-900">{name || 'Product'}</p>
            <p className="text-xs whitespace-nowrap text-slate-500">
              {row.barcode ? `Barcode: ${row.barcode}` : row.sku ? `SKU: ${row.sku}` : 'No Barcode'}
            </p>
          </div>
        </div>
      ),
    },
    { key: 'store', label: 'Store / Tenant', render: (store) => nameOf(store, 'Unassigned Store') },
    { key: 'category', label: 'Category', render: (category) => nameOf(category, 'General') },
    {
      key: 'price',
      label: 'Sell Price',
      sortable: true,
      render: (price, row) => (
        <span className="font-semibold">{moneyText(price, currencyOf(row))}</span>
      ),
    },
    {
      key: 'cost_price',
      label: 'Purchase Cost',
      sortable: true,
      render: (_cost, row) => moneyText(productCost(row), currencyOf(row)),
    },
    {
      key: 'stock',
      label: 'Stock Qty',
      sortable: true,
      render: (_stock, row) => {
        const stock = productStock(row);
        return (
          <span className={stock <= 5 ? 'font-semibold text-amber-600' : ''}>{stock} Units</span>
        );
      },
    },
    {
      key: 'status',
      label: 'Status',
      sortable: true,
      render: (status) =>
        status === 'Blocked' ? (
          <Tag tone="red" icon={Ban}>
            Blocked
          </Tag>
        ) : (
          <Tag tone="green">{status || 'Active'}</Tag>
        ),
    },
    {
      key: 'actions',
      label: 'Actions',
      render: (_value, row) => (
        <RowActions
          blocked={row.status === 'Blocked'}
          titles={ROW_TITLES}
          onToggle={() => onToggle(row)}
          onEdit={() => onEdit(row)}
          onDelete={() => onDelete(row)}
        />
      ),
    },
  ];
}

function ConsoleProductsPage() {
  const platformCurrency = usePlatformCurrency();
  const list = useServerList({ endpoint: API.platformProducts, selectable: true });
  const storeChoices = useStoreChoices();
  const currencyOf = (row) => storeCurrency(row.store, platformCurrency);

  const filters = [
    { key: 'store_id', label: 'Store Tenant', options: storeChoices },
    { key: 'status', label: 'Status', options: asOptions(PRODUCT_STATUSES) },
  ];

  const writes = recordWrites(list, {
    recordUrl: API.platformProduct,
    texts: { save: 'Failed to update product: ', remove: 'Failed to delete product: ' },
  });
  const form = useFormDialog({
    describe: (product) => productFormDialog(product, currencyOf(product)),
    save: (product, values) => writes.save(product, productBody(values)),
  });

  const columns = productColumns({
    currencyOf,
    onToggle: (row) =>
      list.writeAndReload({
        request: {
          method: 'put',
          url: API.platformProductStatus(row.id),
          data: { status: nextProductStatus(row.status) },
        },
        failurePrefix: 'Failed to update product status: ',
      }),
    onEdit: (row) => form.open(row),
    onDelete: (row) => writes.remove(row, `Are you sure you want to delete product '${row.name}'?`),
  });

  return (
    <ListPage
      title="All Products Catalog"
      description="The central catalogue of every store's products, with pricing, stock and status."
      list={list}
      columns={columns}
      filters={filters}
      bulk={BULK}
    >
      {form.dialog}
    </ListPage>
  );
}

export default operatorOnly(ConsoleProductsPage);
