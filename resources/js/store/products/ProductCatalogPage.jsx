// The store's item master at /store/products: a filterable, paged table of every product, the
// form to add or edit one, and deletion.
import { useMemo, useState } from 'react';
import { PackagePlus, Boxes } from 'lucide-react';
import ListPager from '../../core/layouts/ListPager.jsx';
import { useAuth } from '../../core/session/AuthContext.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';
import MessageBanner from './MessageBanner.jsx';
import PageHeader from '../../core/layouts/PageHeader.jsx';
import ProductFilters from './ProductFilters.jsx';
import ProductFormDialog from './ProductFormDialog.jsx';
import ProductTable from './ProductTable.jsx';
import { deleteProduct } from './productWrites.js';
import { useProductCatalogue } from './useProductCatalogue.js';

const byId = (records) => new Map(records.map((record) => [String(record.id), record]));

export default function ProductCatalogPage() {
  const { store } = useAuth();
  const { refreshPendingCount } = useSync();
  const currency = store?.currency || 'Rs.';
  const catalogue = useProductCatalogue();
  const { products, categories, brands } = catalogue;
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(10);
  const [openDialog, setOpenDialog] = useState(null); // {product} while the form is open
  const [message, setMessage] = useState('');
  const categoriesById = useMemo(() => byId(categories), [categories]);
  const brandsById = useMemo(() => byId(brands), [brands]);

  const pages = Math.max(1, Math.ceil(catalogue.total / perPage));
  const shownPage = Math.min(page, pages);
  const first = (shownPage - 1) * perPage;
  const rows = products.slice(first, first + perPage);

  const changeFilters = (change) => {
    setPage(1);
    catalogue.changeFilters(change);
  };

  const saved = (result) => {
    setOpenDialog(null);
    setMessage(result.message);
    catalogue.putProduct(result.record);
    catalogue.readUnsent();
    refreshPendingCount?.();
    if (!result.keptLocally) catalogue.refresh();
  };

  const remove = async (product) => {
    if (!window.confirm('Delete this product?')) return;
    const result = await deleteProduct(product);
    if (!result.ok) {
      window.alert(result.message);
      return;
    }
    refreshPendingCount?.();
    // A delete waiting in the queue keeps its row, marked, until the queue is sent.
    if (result.pending) {
      catalogue.readUnsent();
      return;
    }
    catalogue.dropProduct(product.id);
    catalogue.refresh();
  };

  return (
    <div className="mx-auto max-w-7xl space-y-4">
      <PageHeader
        tone="emerald"
        icon={Boxes}
        title="Product Inventory & Catalogs"
        subtitle="Manage item pricing, barcode scanning, stock levels, and tax rates"
      >
        <button
          type="button"
          onClick={() => setOpenDialog({ product: null })}
          className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white shadow-sm hover:bg-emerald-700"
        >
          <PackagePlus className="h-4 w-4" aria-hidden="true" />
          Add New Product
        </button>
      </PageHeader>
      <MessageBanner message={message} />
      <ProductFilters
        filters={catalogue.filters}
        categories={categories}
        brands={brands}
        onChange={changeFilters}
      />
      <section
        aria-label="Products"
        className="overflow-hidden rounded-xl border border-slate-200 bg-white shadow-sm"
      >
        <ProductTable
          rows={rows}
          firstNumber={first + 1}
          loading={catalogue.loading && products.length === 0}
          currency={currency}
          categoriesById={categoriesById}
          brandsById={brandsById}
          unsent={catalogue.unsent}
          onEdit={(product) => setOpenDialog({ product })}
          onDelete={remove}
        />
        <ListPager
          currentPage={shownPage}
          totalItems={catalogue.total}
          itemsPerPage={perPage}
          onPageChange={setPage}
          onItemsPerPageChange={setPerPage}
        />
      </section>
      {openDialog && (
        <ProductFormDialog
          product={openDialog.product}
          categories={categories}
          brands={brands}
          onSubmitting={() => setMessage('')}
          onSaved={saved}
          onCancel={() => setOpenDialog(null)}
        />
      )}
    </div>
  );
}
