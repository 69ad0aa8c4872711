// The console's list page: a heading with its buttons, the server-paged table over a
// `useServerList` list, and the page's open dialog, if any.
//
//   <ListPage title="..." description="..." actions={<Button .../>} list={list}
//     columns={columns} filters={filters} bulk={{ url, noun, actions }}>
//     {openDialog && <FormDialog ... />}
//   </ListPage>
import { bulkActionsFor } from './bulkActions.js';
import DataTable from './DataTable.jsx';
import { PageHeader } from './ui.jsx';

export default function ListPage({
  title,
  description,
  actions,
  list,
  columns,
  filters,
  bulk,
  children,
}) {
  return (
    <div>
      <PageHeader title={title} description={description}>
        {actions}
      </PageHeader>
      <DataTable
        columns={columns}
        filters={filters}
        bulkActions={bulk ? bulkActionsFor(list, bulk) : undefined}
        {...list.tableProps}
      />
      {children}
    </div>
  );
}
