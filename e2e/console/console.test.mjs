// The platform console end to end: a real vesk-cloud with the demo platform, vesk-serve relaying
// to it, and headless Chromium signed in as the platform operator.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from '../support/browser.mjs';
import { startStack } from '../support/stack.mjs';
import { amountOf, ConsoleApp } from './ConsoleApp.mjs';
import { cloudApi, signInToCloud } from './platformApi.mjs';
import { startSmtpSink } from './smtpSink.mjs';

const DAY_MS = 86400000;
const PLATFORM = '/v1/superadmin';

let stack;
let browser;
let operatorApi;

// The vesk-cloud options that leave the newest schema migrations for the console to run; the
// operator can sign in with only those pending.
const LEAVE_NEWEST_MIGRATION = ['--migrate-to', '9'];

async function operatorConsole() {
  const app = await ConsoleApp.open(browser, stack.serveUrl);
  await app.signIn(stack.admin);
  return app;
}

before(async () => {
  stack = await startStack({ seedDemo: 40 });
  browser = await launchBrowser();
  operatorApi = await cloudApi(stack.cloudUrl, stack.admin);
});

after(async () => {
  await browser?.close();
  await stack?.close();
});

describe('platform console', () => {
  it('blocks a store, whose user is then refused at sign-in, and unblocks it', async () => {
    const storeUser = await cloudApi(stack.cloudUrl, stack.demo);
    const storeName = storeUser.store.name;

    const cashier = await ConsoleApp.open(browser, stack.serveUrl);
    await cashier.submitSignIn(stack.demo);
    await cashier.page.waitForURL(/\/store\//);
    await cashier.goto('/stores');
    await cashier.page.getByText(/This page is for the platform operator/).waitFor();
    await cashier.close();

    const app = await operatorConsole();
    await app.goto('/stores', 'Store Management');
    await app.search(storeName);
    await app.row(storeName).getByRole('button', { name: 'Block Store' }).click();
    await app.row(storeName).getByText('Blocked', { exact: true }).waitFor();

    const refused = await signInToCloud(stack.cloudUrl, stack.demo);
    assert.ok(refused.status >= 400 && refused.status < 500, `sign-in answered ${refused.status}`);
    const counter = await ConsoleApp.open(browser, stack.serveUrl);
    await counter.submitSignIn(stack.demo);
    await counter.page.getByRole('alert').filter({ hasText: refused.body.message }).waitFor();
    assert.equal(new URL(counter.page.url()).pathname, '/login');
    await counter.close();

    await app.row(storeName).getByRole('button', { name: 'Unblock Store' }).click();
    await app.row(storeName).getByText('Active', { exact: true }).waitFor();
    assert.equal((await signInToCloud(stack.cloudUrl, stack.demo)).status, 200);
    await app.close();
  });

  it('approves a pending payout once', async () => {
    const pending = await operatorApi.get(`${PLATFORM}/payouts`, {
      page: 1,
      per_page: 10,
      search: '',
      sort_by: 'created_at',
      sort_dir: 'desc',
      status: 'Pending',
    });
    assert.ok(pending.total > 0, 'the demo platform has pending payouts');
    const payout = pending.data[0];

    const app = await operatorConsole();
    await app.goto('/payouts', 'Payout & Withdrawal Requests');
    await app.waitForRows();
    await app.filter('Status', 'Pending');
    await app.page
      .getByText(`Showing 1 to ${Math.min(10, pending.total)} of ${pending.total} records`)
      .waitFor();
    app.mark();
    await app.rows().first().getByRole('button', { name: 'Approve' }).click();
    assert.equal(
      await app.waitForBox(/mark payout/),
      "Are you sure you want to mark payout as 'Approved'?",
    );
    await app.page.getByText(`of ${pending.total - 1} records`).waitFor();

    const approved = await operatorApi.get(`${PLATFORM}/payouts`, {
      per_page: 100,
      status: 'Approved',
    });
    assert.ok(approved.data.some((p) => String(p.id) === String(payout.id)));
    const again = await operatorApi.request('PUT', `${PLATFORM}/payouts/${payout.id}/status`, {
      data: { status: 'Rejected' },
    });
    assert.equal(again.status, 409);
    await app.close();
  });

  it('records and deletes an expense, and the net profit follows', async () => {
    const app = await operatorConsole();
    const netProfit = async () => {
      await app.goto('/dashboard', 'Platform Overview');
      return amountOf(await app.card('profit').textContent());
    };
    const before = await netProfit();
    const title = `Server hosting ${Date.now()}`;

    await app.goto('/expenses', 'Expenses & Financial Ledger');
    await app.page.getByRole('button', { name: 'Record Expense' }).click();
    const form = app.dialog('Record Expenditure');
    await form.getByLabel('Expense Title *').fill(title);
    await form.getByLabel(/^Amount/).fill('1234.56');
    await form.getByRole('button', { name: 'Save Expense' }).click();
    await form.waitFor({ state: 'detached' });
    await app.row(title).waitFor();
    assert.equal((await netProfit()).toFixed(2), (before - 1234.56).toFixed(2));

    await app.goto('/expenses', 'Expenses & Financial Ledger');
    await app.search(title);
    app.mark();
    await app.row(title).getByRole('button', { name: 'Delete Expense' }).click();
    assert.equal(
      await app.waitForBox(/delete expense/),
      `Are you sure you want to delete expense '${title}'?`,
    );
    await app.page.getByText('No records found').waitFor();
    assert.equal((await netProfit()).toFixed(2), before.toFixed(2));
    await app.close();
  });

  it('purges the audit log older than 7 days and keeps the newer entries', async () => {
    const oldest = async () =>
      (
        await operatorApi.get(`${PLATFORM}/logs`, {
          per_page: 1,
          sort_by: 'created_at',
          sort_dir: 'asc',
        })
      ).data[0];
    const weekAgo = Date.now() - 7 * DAY_MS;
    assert.ok(Date.parse((await oldest()).created_at) < weekAgo, 'the demo log has old entries');

    const app = await operatorConsole();
    await app.goto('/logs', 'System Audit Trail & Sync Logs');
    await app.waitForRows();
    app.mark();
    await app.page.getByRole('button', { name: 'Purge > 7 Days' }).click();
    assert.equal(
      await app.waitForBox(/purge/),
      'Are you sure you want to purge all audit & sync logs older than 7 days?',
    );
    await app.waitForBox(/./, { after: 1 });
    await app.waitForRows();
    await app.page.getByText('Page 1 of', { exact: false }).waitFor();

    const left = await oldest();
    assert.ok(left, 'newer entries are kept');
    assert.ok(Date.parse(left.created_at) >= weekAgo - 60000);
    await app.close();
  });

  it('sends a test mail through the saved SMTP settings to a loopback sink', async () => {
    const sink = await startSmtpSink();
    try {
      const app = await operatorConsole();
      await app.goto('/settings', 'System & Database Administration');
      await app.page.getByRole('tab', { name: 'SMTP Mail Gateway' }).click();
      await app.page.getByLabel('Mail Driver *').selectOption('smtp');
      await app.page.getByLabel('SMTP Host Server *').fill('127.0.0.1');
      await app.page.getByLabel('Port Number *').fill(String(sink.port));
      await app.page.getByLabel('Encryption Protocol').selectOption('none');
      await app.page.getByLabel('SMTP Username / Email').fill('');
      await app.page.getByLabel('From Email Address').fill('console@vesk.test');
      await app.page.getByRole('button', { name: 'Save All Settings' }).click();
      await app.page.getByText(/All system settings, platform download links/).waitFor();

      await app.page.getByLabel('Test recipient').fill('owner@shop.test');
      await app.page.getByRole('button', { name: 'Send Test Mail' }).click();
      await app.page.locator('p.border-emerald-200[role=status]').last().waitFor();
      const message = await sink.nextMessage();
      assert.deepEqual(
        message.to.map((to) => to.replace(/[<>]/g, '')),
        ['owner@shop.test'],
      );
      assert.match(message.from, /console@vesk\.test/);
      await app.close();
    } finally {
      await sink.close();
    }
  });
});

describe('database tools', () => {
  it('runs the pending migrations of a cloud started without applying them', async () => {
    const cloud = await startStack({ seedDemo: 0, cloudArgs: LEAVE_NEWEST_MIGRATION });
    try {
      const app = await ConsoleApp.open(browser, cloud.serveUrl);
      await app.signIn(cloud.admin);
      await app.goto('/settings', 'System & Database Administration');
      const pendingTag = app.page.getByRole('tab', { name: /Safe Database & Migrations/ });
      await pendingTag.getByText(/\d+ Pending/).waitFor();
      await app.page.getByRole('button', { name: /^Pending \(/ }).click();
      assert.ok((await app.page.locator('tbody tr.bg-amber-50').count()) > 0);

      await app.page.getByRole('button', { name: 'Run Safe Migration' }).click();
      await app
        .dialog('Execute Safe Database Migration?')
        .getByRole('button', { name: 'Confirm & Run Migration' })
        .click();
      const result = app.page.getByRole('region', { name: 'Execution Result' });
      await result.waitFor();
      assert.match(await result.getAttribute('class'), /bg-slate-900/);
      await app.page.getByRole('button', { name: 'Pending (0)' }).waitFor();
      await app.page.getByText('No migrations found for selected filter.').waitFor();
      assert.equal(await pendingTag.getByText(/Pending/).count(), 0);
      await app.close();
    } finally {
      await cloud.close();
    }
  });
});
