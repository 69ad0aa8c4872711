import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, expect, it, vi } from 'vitest';
import { fakeCloud, sentTo } from '../testing/fakeCloud.js';
import { renderConsolePage, stubBrowserBoxes } from '../testing/renderConsolePage.jsx';
import ConsoleAuditLogsPage from './ConsoleAuditLogsPage.jsx';

vi.setConfig({ testTimeout: 20000 });

const LIST = '/v1/superadmin/logs';
let cloud;
beforeEach(async () => {
  stubBrowserBoxes();
  cloud = await fakeCloud({
    [`GET ${LIST}`]: () => ({
      data: [{ id: 1, action: 'SYNC_DELETED', details: '', ip_address: '' }],
      total: 40,
    }),
    [`DELETE ${LIST}/clear`]: ({ params }) =>
      params.days === 7 ? { message: 'Deleted 12 log entries.' } : { status: 'success' },
  });
});

it.each([
  [
    'Purge > 7 Days',
    7,
    'Are you sure you want to purge all audit & sync logs older than 7 days?',
    'Deleted 12 log entries.',
  ],
  [
    'Clear All Logs',
    0,
    'WARNING: Are you sure you want to completely clear and delete ALL system audit logs? This action cannot be undone.',
    'Logs cleaned successfully.',
  ],
])('%s sends days %i and returns to page 1', async (button, days, question, answer) => {
  const user = userEvent.setup();
  renderConsolePage(ConsoleAuditLogsPage, { path: '/logs' });
  await screen.findByText('SYNC_DELETED');
  expect(screen.getByText('SYNC_DELETED').dataset.tone).toBe('dark');
  expect(screen.getByText('System Auto')).toBeInTheDocument();
  expect(screen.getByText('127.0.0.1')).toBeInTheDocument();
  expect(sentTo(cloud, 'GET', LIST)[0].params.per_page).toBe(15);
  await user.click(screen.getByTitle('Next Page'));
  await waitFor(() => expect(sentTo(cloud, 'GET', LIST).at(-1).params.page).toBe(2));

  await user.click(screen.getByRole('button', { name: button }));
  expect(window.confirm).toHaveBeenCalledWith(question);
  await waitFor(() => expect(window.alert).toHaveBeenCalledWith(answer));
  expect(sentTo(cloud, 'DELETE', `${LIST}/clear`)[0].params).toEqual({ days });
  await waitFor(() => expect(sentTo(cloud, 'GET', LIST).at(-1).params.page).toBe(1));
});
