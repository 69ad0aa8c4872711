// The cloud's numbered migrations with their batch and state, filtered by state.
import { useState } from 'react';
import { CheckCircle2, Clock } from 'lucide-react';
import PlainTable from '../shared/PlainTable.jsx';
import { MIGRATION_FILTERS, migrationCounts, migrationsShown, UNKNOWN } from './databaseStatus.js';

export default function MigrationFiles({ migrations }) {
  const [filter, setFilter] = useState('All');
  const counts = migrationCounts(migrations);
  const shown = migrationsShown(migrations, filter);
  return (
    <section
      aria-label="Migration Files"
      className="rounded-xl border border-slate-200 bg-white shadow-sm"
    >
      <div className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-200 px-5 py-3">
        <h2 className="text-base font-semibold text-slate-900">Migration Files ({shown.length})</h2>
        <div className="flex gap-1">
          {MIGRATION_FILTERS.map((name) => (
            <button
              key={name}
              type="button"
              aria-pressed={filter === name}
              onClick={() => setFilter(name)}
              className={`rounded-lg px-3 py-1.5 text-xs font-semibold ${
                filter === name
                  ? 'bg-slate-900 text-white'
                  : 'bg-slate-100 text-slate-600 hover:bg-slate-200'
              }`}
            >
              {name} ({counts[name]})
            </button>
          ))}
        </div>
      </div>
      <PlainTable
        heads={['Migration File', 'Batch', 'Status']}
        rows={shown}
        rowKey={(m) => m.migration || m.file}
        rowClassName={(m) => (m.status === 'Pending' ? 'bg-amber-50' : '')}
        cells={(m) => [
          <span className="font-mono text-xs">{m.migration || m.file}</span>,
          m.batch === null || m.batch === undefined ? UNKNOWN : `[Batch ${m.batch}]`,
          m.status === 'Pending' ? (
            <span className="inline-flex items-center gap-1 font-semibold text-amber-700">
              <Clock className="h-4 w-4" aria-hidden="true" />
              Pending
            </span>
          ) : (
            <span className="inline-flex items-center gap-1 font-semibold text-emerald-700">
              <CheckCircle2 className="h-4 w-4" aria-hidden="true" />
              Ran
            </span>
          ),
        ]}
        emptyText="No migrations found for selected filter."
      />
    </section>
  );
}
