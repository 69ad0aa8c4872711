// The product table: only the rows of the current page are drawn.
import { isLowStock } from '../../core/offline/emulator/productFilter.js';
import { toNumber } from '../../core/offline/normalize.js';
import ListTable, { RecordRow } from './ListTable.jsx';
import PendingTag from './PendingTag.jsx';
import RowActions from './RowActions.jsx';
import { pendingState } from './unsentChanges.js';

const COLUMNS = [
  'SL #',
  'Item Name',
  'Barcode / SKU',
  'Category & Brand',
  'Selling Price',
  'Tax / GST',
  'In Stock',
  'Actions',
];

// The name of a product's category or brand: from the current list, else as the product carries it.
function nameOf(byId, id, carried) {
  if (id === null || id === undefined || id === '') return null;
  return byId.get(String(id))?.name ?? carried?.name ?? null;
}

function StockBadge({ product }) {
  const low = isLowStock(product);
  return (
    <span
      className={`inline-block rounded-full px-2.5 py-0.5 text-xs font-semibold whitespace-nowrap ${
        low ? 'bg-red-100 text-red-700' : 'bg-emerald-100 text-emerald-700'
      }`}
      data-stock-level={low ? 'low' : 'ok'}
    >
      {`${product.stock ?? 0} ${product.unit || 'Pcs'}`}
    </span>
  );
}

export default function ProductTable({
  rows,
  firstNumber,
  loading,
  currency,
  categoriesById,
  brandsById,
  unsent,
  onEdit,
  onDelete,
}) {
  let message = null;
  if (loading) message = 'Loading catalog...';
  else if (rows.length === 0) message = 'No products found.';
  return (
    <ListTable columns={COLUMNS} message={message}>
      {rows.map((product, position) => {
        const pending = pendingState(unsent, product);
        const category = nameOf(categoriesById, product.category_id, product.category);
        const brand = nameOf(brandsById, product.brand_id, product.brand);
        return (
          <RecordRow key={product.id} pending={pending}>
            <td className="px-4 py-3 text-slate-500">{firstNumber + position}</td>
            <td className="px-4 py-3 font-medium text-slate-900">
              {product.name}
              <PendingTag state={pending} />
            </td>
            <td className="px-4 py-3">
              <div className="font-mono text-xs text-slate-700">{product.barcode || '-'}</div>
              {product.sku && <div className="text-xs text-slate-500">SKU: {product.sku}</div>}
            </td>
            <td className="px-4 py-3">
              <div className="text-slate-700">{category ?? 'Uncategorized'}</div>
              {brand && <div className="text-xs text-slate-500">{brand}</div>}
            </td>
            <td className="px-4 py-3 font-semibold whitespace-nowrap text-slate-900">
              {`${currency} ${toNumber(product.price).toFixed(2)}`}
            </td>
            <td className="px-4 py-3 text-slate-700">{`${product.tax_percent ?? 0}%`}</td>
            <td className="px-4 py-3">
              <StockBadge product={product} />
            </td>
            <td className="px-4 py-3">
              <RowActions
                disabled={pending === 'delete'}
                onEdit={() => onEdit(product)}
                onDelete={() => onDelete(product)}
              />
            </td>
          </RecordRow>
        );
      })}
    </ListTable>
  );
}
