// What the console's calls report: the cloud's answer or its reason, and whether the cloud was
// reached, which the console header's gateway pill shows.
import { act, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import apiClient from '../../core/api/apiClient.js';
import ConsoleLayout from '../../core/layouts/ConsoleLayout.jsx';
import * as deviceStore from '../../core/offline/offlineStore.js';
import { useFreshDatabase } from '../../core/offline/testing/freshDatabase.js';
import { AuthProvider } from '../../core/session/AuthContext.jsx';
import { SyncProvider } from '../../core/sync/SyncContext.jsx';
import { fakeCloud, NO_ANSWER, reply } from '../testing/fakeCloud.js';
import { readFromCloud, writeToCloud } from './cloudCalls.js';

let cloud;
beforeEach(async () => {
  useFreshDatabase();
  cloud = await fakeCloud();
});

describe('console cloud calls', () => {
  it.each([
    [
      'an answer',
      { status: 'success', total: 1 },
      { ok: true, data: { status: 'success', total: 1 } },
      true,
    ],
    [
      'a body with status error',
      { status: 'error', message: 'Nope.' },
      { ok: false, message: 'Nope.' },
      true,
    ],
    [
      'a refusal',
      reply(403, { message: 'Forbidden.' }),
      { ok: false, message: 'Forbidden.' },
      true,
    ],
    [
      'a validation refusal',
      reply(422, { message: 'Invalid.', errors: { email: ['Taken.'] } }),
      { ok: false, message: 'Taken.' },
      true,
    ],
    [
      'a server error',
      reply(500, { message: 'Locked.', output: 'x' }),
      { ok: false, message: 'Locked.', body: { message: 'Locked.', output: 'x' } },
      true,
    ],
    [
      'the relay offline answer',
      reply(503, {
        status: 'error',
        offline: true,
        message: 'Cloud server unreachable (offline).',
      }),
      { ok: false, message: 'Cloud server unreachable (offline).' },
      false,
    ],
    ['no answer', NO_ANSWER, { ok: false, message: 'Cloud server unreachable (offline).' }, false],
  ])('%s', async (_name, answer, result, reached) => {
    cloud.routes['GET /v1/superadmin/x'] = () => answer;
    cloud.routes['POST /v1/superadmin/x'] = () => answer;
    render(
      <MemoryRouter>
        <AuthProvider>
          <SyncProvider client={apiClient} store={deviceStore}>
            <ConsoleLayout>
              <p>page</p>
            </ConsoleLayout>
          </SyncProvider>
        </AuthProvider>
      </MemoryRouter>,
    );
    for (const call of [
      () => readFromCloud('/v1/superadmin/x'),
      () => writeToCloud({ method: 'post', url: '/v1/superadmin/x' }),
    ]) {
      let got;
      await act(async () => {
        got = await call();
      });
      expect(got).toMatchObject(result);
      expect(
        screen.getByText(reached ? 'API Gateway Online' : 'API Gateway Unreachable'),
      ).toBeInTheDocument();
    }
  });
});
