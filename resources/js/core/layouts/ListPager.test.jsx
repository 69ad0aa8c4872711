import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import ListPager from './ListPager.jsx';

describe('ListPager', () => {
  it.each([
    // page, total, per page, summary, page text, previous enabled, next enabled
    [1, 0, 10, 'Showing 0 to 0 of 0 records', 'Page 1 of 1', false, false],
    [1, 7, 10, 'Showing 1 to 7 of 7 records', 'Page 1 of 1', false, false],
    [1, 10, 10, 'Showing 1 to 10 of 10 records', 'Page 1 of 1', false, false],
    [1, 11, 10, 'Showing 1 to 10 of 11 records', 'Page 1 of 2', false, true],
    [2, 11, 10, 'Showing 11 to 11 of 11 records', 'Page 2 of 2', true, false],
    [3, 120, 50, 'Showing 101 to 120 of 120 records', 'Page 3 of 3', true, false],
    [2, 120, 25, 'Showing 26 to 50 of 120 records', 'Page 2 of 5', true, true],
  ])('page %i of %i rows at %i per page', (page, total, perPage, summary, pageText, prev, next) => {
    render(
      <ListPager
        currentPage={page}
        totalItems={total}
        itemsPerPage={perPage}
        onPageChange={() => {}}
      />,
    );
    expect(screen.getByText(summary)).toBeInTheDocument();
    expect(screen.getByText(pageText)).toBeInTheDocument();
    expect(screen.getByTitle('Previous Page').disabled).toBe(!prev);
    expect(screen.getByTitle('Next Page').disabled).toBe(!next);
  });

  it('uses the defaults when given nothing', () => {
    render(<ListPager />);
    expect(screen.getByText('Showing 0 to 0 of 0 records')).toBeInTheDocument();
    expect(screen.getByText('Page 1 of 1')).toBeInTheDocument();
    expect(screen.queryByLabelText('Rows per page:')).toBeNull();
  });

  it('moves between pages and resets to page 1 when the rows per page change', async () => {
    const user = userEvent.setup();
    const onPageChange = vi.fn();
    const onItemsPerPageChange = vi.fn();
    render(
      <ListPager
        currentPage={2}
        totalItems={60}
        itemsPerPage={10}
        onPageChange={onPageChange}
        onItemsPerPageChange={onItemsPerPageChange}
      />,
    );
    await user.click(screen.getByTitle('Next Page'));
    await user.click(screen.getByTitle('Previous Page'));
    expect(onPageChange.mock.calls).toEqual([[3], [1]]);

    const rows = screen.getByLabelText('Rows per page:');
    expect([...rows.options].map((o) => o.value)).toEqual(['10', '25', '50', '100']);
    await user.selectOptions(rows, '50');
    expect(onItemsPerPageChange).toHaveBeenCalledWith(50);
    expect(onPageChange).toHaveBeenLastCalledWith(1);
  });
});
