// The cloud's database: engine, migration state, the safe migration and the optimisation run,
// and the result of the last run.
import { useState } from 'react';
import { Database, RefreshCw, Wrench } from 'lucide-react';
import { API } from '../../core/api/apiPaths.js';
import { writeToCloud } from '../shared/cloudCalls.js';
import { Button, IconButton, Panel } from '../shared/ui.jsx';
import { executionResult, migrationsOf, statusFigures } from './databaseStatus.js';
import MigrationDialog from './MigrationDialog.jsx';
import MigrationFiles from './MigrationFiles.jsx';

const RUNS = {
  migrate: {
    url: API.platformDatabaseMigrate,
    successText: 'Safe database migration completed successfully.',
    failurePrefix: 'Database migration failed: ',
  },
  optimize: {
    url: API.platformDatabaseOptimize,
    successText: 'Cache and views cleared successfully.',
    failurePrefix: 'System optimization failed: ',
  },
};

function Figure({ label, value, highlight = false }) {
  return (
    <div
      className={`rounded-xl border p-4 ${highlight ? 'border-amber-300 bg-amber-50' : 'border-slate-200 bg-white'}`}
    >
      <p className="text-xs font-semibold tracking-wide text-slate-500 uppercase">{label}</p>
      <p className={`mt-1 text-2xl font-bold ${highlight ? 'text-amber-700' : 'text-slate-900'}`}>
        {value}
      </p>
    </div>
  );
}

function ExecutionResult({ result, onDismiss }) {
  return (
    <section
      aria-label="Execution Result"
      className={`rounded-xl p-5 ${result.ok ? 'bg-slate-900 text-emerald-300' : 'border border-red-200 bg-red-50 text-red-700'}`}
    >
      <div className="flex items-start justify-between gap-3">
        <div>
          <h2 className="text-sm font-semibold">Execution Result</h2>
          <p className="mt-1 text-sm">{result.message}</p>
        </div>
        <Button onClick={onDismiss}>Dismiss</Button>
      </div>
      {result.output && (
        <pre
          className={`mt-3 max-h-64 overflow-auto rounded-lg p-3 text-xs whitespace-pre-wrap ${result.ok ? 'bg-black/40' : 'bg-red-100'}`}
        >
          {result.output}
        </pre>
      )}
    </section>
  );
}

export default function DatabaseTab({ status, loadingStatus, onRefresh }) {
  const [running, setRunning] = useState(null);
  const [confirming, setConfirming] = useState(false);
  const [result, setResult] = useState(null);
  const figures = statusFigures(status);

  const run = async (kind) => {
    const { url, ...texts } = RUNS[kind];
    setRunning(kind);
    setResult(null);
    const answer = await writeToCloud({ method: 'post', url });
    setRunning(null);
    setResult(executionResult(answer, texts));
    if (kind === 'migrate' && answer.ok) onRefresh();
  };

  return (
    <div className="space-y-4">
      <Panel
        title="Database Schema & Migration Status"
        description={`Engine: ${status?.driver || 'SQL'} | Database: ${status?.database || 'vesk'}`}
        actions={
          <IconButton
            icon={RefreshCw}
            title="Refresh Database Status"
            spin={loadingStatus}
            onClick={onRefresh}
          />
        }
      >
        <div className="grid gap-3 sm:grid-cols-4">
          <Figure label="Total Tables" value={figures.tables} />
          <Figure label="Total Migrations" value={figures.migrations} />
          <Figure label="Ran Migrations" value={figures.ran} />
          <Figure
            label="Pending Migrations"
            value={figures.pending}
            highlight={figures.pending > 0}
          />
        </div>
      </Panel>
      <Panel title="Safe Non-Destructive Migration">
        <p className="text-sm text-slate-600">
          Executes{' '}
          <code className="rounded bg-slate-100 px-1.5 py-0.5 text-xs">
            vesk-cloud schema migrations
          </code>
          . Applies the pending numbered schema migrations, each in its own transaction: new tables
          and columns, without dropping or modifying existing store data.
        </p>
        <div className="mt-4 flex flex-wrap gap-2">
          <Button icon={Wrench} disabled={running !== null} onClick={() => run('optimize')}>
            {running === 'optimize' ? 'Clearing Cache...' : 'Clear Cache & Optimize'}
          </Button>
          <Button
            variant="primary"
            icon={Database}
            disabled={running !== null}
            onClick={() => setConfirming(true)}
          >
            {running === 'migrate' ? 'Migrating...' : 'Run Safe Migration'}
          </Button>
        </div>
      </Panel>
      {result && <ExecutionResult result={result} onDismiss={() => setResult(null)} />}
      <MigrationFiles migrations={migrationsOf(status)} />
      {confirming && (
        <MigrationDialog
          onClose={() => setConfirming(false)}
          onConfirm={() => {
            setConfirming(false);
            run('migrate');
          }}
        />
      )}
    </div>
  );
}
