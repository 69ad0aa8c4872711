import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import DataTable from './DataTable.jsx';

const rows = (from, to) =>
  Array.from({ length: to - from + 1 }, (_, i) => ({ id: from + i, name: `Row ${from + i}` }));
const columns = [
  { key: 'name', label: 'Name', sortable: true },
  { key: 'city', label: 'City' },
];

const footText = () => screen.getByText(/^Showing/).textContent;
const serials = () =>
  screen
    .getAllByRole('row')
    .slice(1)
    .map((row) => within(row).getAllByRole('cell')[0].textContent);

describe('DataTable foot', () => {
  it.each([
    [
      'an empty list',
      { total: 0, data: [] },
      'Showing 0 to 0 of 0 records',
      'Page 1 of 1',
      true,
      true,
    ],
    [
      'page 3 of 23 rows',
      { total: 23, currentPage: 3, data: rows(21, 23) },
      'Showing 21 to 23 of 23 records',
      'Page 3 of 3',
      false,
      true,
    ],
    [
      'page 2 of 23 rows',
      { total: 23, currentPage: 2, data: rows(11, 20) },
      'Showing 11 to 20 of 23 records',
      'Page 2 of 3',
      false,
      false,
    ],
    [
      'a middle page while loading',
      { total: 23, currentPage: 2, data: rows(11, 20), loading: true },
      'Showing 11 to 20 of 23 records',
      'Page 2 of 3',
      true,
      true,
    ],
  ])('%s', (_name, props, showing, pageText, previousDisabled, nextDisabled) => {
    render(<DataTable columns={columns} onPageChange={() => {}} {...props} />);
    expect(footText()).toBe(showing);
    expect(screen.getByText(pageText)).toBeInTheDocument();
    expect(screen.getByTitle('Previous Page').matches(':disabled')).toBe(previousDisabled);
    expect(screen.getByTitle('Next Page').matches(':disabled')).toBe(nextDisabled);
  });

  it('numbers the rows of page 3 from 21', () => {
    render(<DataTable columns={columns} total={23} currentPage={3} data={rows(21, 23)} />);
    expect(serials()).toEqual(['21', '22', '23']);
  });

  it('pages and changes the rows per page through its owner', async () => {
    const user = userEvent.setup();
    const onPageChange = vi.fn();
    const onPerPageChange = vi.fn();
    render(
      <DataTable
        columns={columns}
        total={23}
        data={rows(1, 10)}
        onPageChange={onPageChange}
        onPerPageChange={onPerPageChange}
      />,
    );
    await user.click(screen.getByTitle('Next Page'));
    expect(onPageChange).toHaveBeenLastCalledWith(2);
    await user.selectOptions(screen.getByLabelText('Rows per page:'), '50');
    expect(onPerPageChange).toHaveBeenCalledWith(50);
    expect(onPageChange).toHaveBeenLastCalledWith(1);
  });
});

describe('DataTable head selection box', () => {
  const page = rows(1, 10);
  it.each([
    ['no rows selected', [], false, false, page.map((r) => r.id)],
    ['two of ten selected', [3, 4], false, true, page.map((r) => r.id)],
    ['every row selected', page.map((r) => r.id), true, false, []],
    ['every row selected, ids as text', page.map((r) => String(r.id)), true, false, []],
  ])('with %s', async (_name, selectedIds, checked, indeterminate, afterClick) => {
    const user = userEvent.setup();
    const onSelectionChange = vi.fn();
    render(
      <DataTable
        columns={columns}
        total={10}
        data={page}
        selectedIds={selectedIds}
        onSelectionChange={onSelectionChange}
      />,
    );
    const box = screen.getByLabelText('Select all rows on this page');
    expect(box.checked).toBe(checked);
    expect(box.indeterminate).toBe(indeterminate);
    await user.click(box);
    expect(onSelectionChange).toHaveBeenCalledWith(afterClick);
  });

  it('toggles one row and tints it while selected', async () => {
    const user = userEvent.setup();
    const onSelectionChange = vi.fn();
    render(
      <DataTable
        columns={columns}
        data={rows(1, 3)}
        total={3}
        selectedIds={[2]}
        onSelectionChange={onSelectionChange}
      />,
    );
    expect(screen.getByLabelText('Select row 2').closest('tr')).toHaveClass('bg-teal-50');
    await user.click(screen.getByLabelText('Select row 2'));
    expect(onSelectionChange).toHaveBeenLastCalledWith([]);
    await user.click(screen.getByLabelText('Select row 3'));
    expect(onSelectionChange).toHaveBeenLastCalledWith([2, 3]);
  });

  it('has no selection column without onSelectionChange', () => {
    render(<DataTable columns={columns} data={rows(1, 2)} total={2} />);
    expect(screen.queryByRole('checkbox')).toBeNull();
  });
});

describe('DataTable sorting', () => {
  const arrow = (name) =>
    screen.getByRole('button', { name }).querySelector('svg').getAttribute('class');

  it('shows the direction of the sort column and a neutral arrow elsewhere', () => {
    const twoSortable = [...columns, { key: 'total', label: 'Total', sortable: true }];
    const { rerender } = render(
      <DataTable columns={twoSortable} sortColumn="name" sortDirection="asc" data={[]} />,
    );
    expect(arrow('Name')).toContain('arrow-up');
    expect(arrow('Total')).toContain('arrow-up-down');
    rerender(<DataTable columns={twoSortable} sortColumn="name" sortDirection="desc" data={[]} />);
    expect(arrow('Name')).toContain('arrow-down');
    expect(screen.queryByRole('button', { name: 'City' })).toBeNull();
  });

  it('a sortable column without onSortChange shows its arrow and ignores clicks', async () => {
    const user = userEvent.setup();
    render(<DataTable columns={columns} sortColumn="name" sortDirection="asc" data={rows(1, 2)} />);
    await user.click(screen.getByRole('button', { name: 'Name' }));
    expect(arrow('Name')).toContain('arrow-up');
    expect(screen.getByRole('columnheader', { name: 'Name' })).toHaveAttribute(
      'aria-sort',
      'ascending',
    );
  });

  it('a click on a sortable header asks its owner to sort by that key', async () => {
    const user = userEvent.setup();
    const onSortChange = vi.fn();
    render(<DataTable columns={columns} data={rows(1, 2)} onSortChange={onSortChange} />);
    await user.click(screen.getByRole('button', { name: 'Name' }));
    expect(onSortChange).toHaveBeenCalledWith('name');
  });
});

describe('DataTable body and tool row', () => {
  it.each([
    ['loading', { loading: true, data: rows(1, 2) }, 'Loading records...'],
    ['no rows', { data: [] }, 'No records found'],
    ['no rows, own text', { data: [], emptyMessage: 'No stores yet' }, 'No stores yet'],
  ])('%s shows one row across the table', (_name, props, text) => {
    render(<DataTable columns={columns} showSlNo={false} {...props} />);
    const cell = screen.getByText(text).closest('td');
    expect(cell).toHaveAttribute('colspan', '2');
  });

  it('draws cells with their renderer, else the value, else a dash', () => {
    const withRender = [
      { key: 'name', label: 'Name', render: (value, row) => `${value}#${row.id}` },
      { key: 'city', label: 'City' },
      { key: 'zip', label: 'Zip' },
    ];
    render(<DataTable columns={withRender} data={[{ id: 7, name: 'A', city: '', zip: 0 }]} />);
    const cells = within(screen.getAllByRole('row')[1]).getAllByRole('cell');
    expect(cells.map((c) => c.textContent)).toEqual(['1', 'A#7', '-', '0']);
  });

  it('searches, filters and offers bulk actions only while rows are selected', async () => {
    const user = userEvent.setup();
    const onSearchChange = vi.fn();
    const onFilterChange = vi.fn();
    const remove = vi.fn();
    const props = {
      columns,
      data: rows(1, 3),
      total: 3,
      onSearchChange,
      onFilterChange,
      onSelectionChange: () => {},
      filters: [
        { key: 'status', label: 'Status', options: [{ label: 'Active', value: 'Active' }] },
      ],
      bulkActions: [{ label: 'Delete Selected', variant: 'danger', onClick: remove }],
    };
    const { rerender } = render(<DataTable {...props} />);
    expect(screen.queryByRole('button', { name: 'Delete Selected' })).toBeNull();
    await user.type(screen.getByPlaceholderText('Search across records...'), 'a');
    expect(onSearchChange).toHaveBeenCalledWith('a');
    const status = screen.getByLabelText('Status:');
    expect([...status.options].map((o) => [o.text, o.value])).toEqual([
      ['All', ''],
      ['Active', 'Active'],
    ]);
    await user.selectOptions(status, 'Active');
    expect(onFilterChange).toHaveBeenCalledWith('status', 'Active');

    rerender(<DataTable {...props} selectedIds={[1, 3]} />);
    expect(screen.getByText('2 selected')).toBeInTheDocument();
    const button = screen.getByRole('button', { name: 'Delete Selected' });
    expect(button.className).toContain('text-red-700');
    await user.click(button);
    expect(remove).toHaveBeenCalledWith([1, 3]);
  });

  it('says in one line above the table that the rows are the previous ones', () => {
    render(<DataTable columns={columns} data={rows(1, 2)} total={2} loadError="Could not load." />);
    expect(screen.getByRole('alert')).toHaveTextContent('Could not load.');
    expect(screen.getAllByRole('row')).toHaveLength(3);
  });
});
