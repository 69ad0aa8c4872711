// The two classification lists products point to, at /store/categories: categories and brands,
// one at a time through a two-way switch, each paged, with a form to create or edit a record and
// deletion.
import { useState } from 'react';
import { FolderPlus, Tags } from 'lucide-react';
import ListPager from '../../core/layouts/ListPager.jsx';
import { useSync } from '../../core/sync/SyncContext.jsx';
import MessageBanner from '../products/MessageBanner.jsx';
import PageHeader from '../../core/layouts/PageHeader.jsx';
import { deleteRecord } from '../products/recordWrites.js';
import ClassificationDialog from './ClassificationDialog.jsx';
import ClassificationTable from './ClassificationTable.jsx';
import { KINDS } from './classificationKinds.js';
import { useClassifications } from './useClassifications.js';

// A delete the cloud answered with the products it left without the record says so.
function deleteMessage(answer) {
  return Number(answer?.products_unlinked) > 0 ? answer.message : '';
}

export default function CategoriesBrandsPage() {
  const { refreshPendingCount } = useSync();
  const { lists, loading, unsent, refresh, showStored } = useClassifications();
  const [kindKey, setKindKey] = useState('categories');
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(10);
  const [openDialog, setOpenDialog] = useState(null); // {record} while the form is open
  const [message, setMessage] = useState('');
  const kind = KINDS[kindKey];
  const list = lists[kindKey];

  const pages = Math.max(1, Math.ceil(list.length / perPage));
  const shownPage = Math.min(page, pages);
  const first = (shownPage - 1) * perPage;

  const switchKind = (key) => {
    setKindKey(key);
    setPage(1);
  };

  const saved = (result) => {
    setOpenDialog(null);
    setMessage(result.message);
    refreshPendingCount?.();
    if (result.keptLocally) showStored();
    else refresh();
  };

  const remove = async (record) => {
    if (!window.confirm(kind.confirmDelete)) return;
    const result = await deleteRecord(kind, record);
    if (!result.ok) {
      window.alert(result.message);
      return;
    }
    refreshPendingCount?.();
    if (result.pending) return showStored();
    const said = deleteMessage(result.data);
    if (said) setMessage(said);
    return refresh();
  };

  const switchButton = (key) =>
    `rounded-md px-4 py-1.5 text-sm font-semibold transition ${
      kindKey === key ? 'bg-slate-900 text-white shadow-sm' : 'text-slate-600 hover:bg-white'
    }`;

  return (
    <div className="mx-auto max-w-6xl space-y-4">
      <PageHeader
        tone="emerald"
        icon={Tags}
        title="Categories & Brands Management"
        subtitle="Organize and structure your store items and product catalog"
      >
        <div
          role="group"
          aria-label="List"
          className="flex rounded-lg border border-slate-200 bg-slate-100 p-1"
        >
          {Object.values(KINDS).map((k) => (
            <button
              key={k.key}
              type="button"
              aria-pressed={kindKey === k.key}
              onClick={() => switchKind(k.key)}
              className={switchButton(k.key)}
            >
              {k.switchLabel(lists[k.key].length)}
            </button>
          ))}
        </div>
        <button
          type="button"
          onClick={() => setOpenDialog({ record: null })}
          className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white shadow-sm hover:bg-emerald-700"
        >
          <FolderPlus className="h-4 w-4" aria-hidden="true" />
          {kind.addLabel}
        </button>
      </PageHeader>
      <MessageBanner message={message} />
      <section
        aria-label={kindKey === 'categories' ? 'Categories' : 'Brands'}
        className="overflow-hidden rounded-xl border border-slate-200 bg-white shadow-sm"
      >
        <ClassificationTable
          kind={kind}
          rows={list.slice(first, first + perPage)}
          firstNumber={first + 1}
          loading={loading && list.length === 0}
          unsent={unsent[kindKey]}
          onEdit={(record) => setOpenDialog({ record })}
          onDelete={remove}
        />
        <ListPager
          currentPage={shownPage}
          totalItems={list.length}
          itemsPerPage={perPage}
          onPageChange={setPage}
          onItemsPerPageChange={setPerPage}
        />
      </section>
      {openDialog && (
        <ClassificationDialog
          kind={kind}
          record={openDialog.record}
          onSubmitting={() => setMessage('')}
          onSaved={saved}
          onCancel={() => setOpenDialog(null)}
        />
      )}
    </div>
  );
}
