// The cloud's numbered migrations with their batch and state, filtered by state.
import { useState } from 'react';
import { CheckCircle2, Clock } from 'lucide-react';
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
      <table className="w-full text-sm">
        <thead className="bg-slate-50">
          <tr>
            {['Migration File', 'Batch', 'Status'].map((head) => (
              <th
                key={head}
                className="px-5 py-2 text-left text-xs font-semibold text-slate-500 uppercase"
              >
                {head}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {shown.length === 0 ? (
            <tr>
              <td colSpan={3} className="px-5 py-8 text-center text-slate-500">
                No migrations found for selected filter.
              </td>
            </tr>
          ) : (
            shown.map((m) => {
              const pending = m.status === 'Pending';
              return (
                <tr
                  key={m.migration || m.file}
                  className={`border-t border-slate-100 ${pending ? 'bg-amber-50' : ''}`}
                >
                  <td className="px-5 py-2 font-mono text-xs">{m.migration || m.file}</td>
                  <td className="px-5 py-2 text-slate-600">
                    {m.batch === null || m.batch === undefined ? UNKNOWN : `[Batch ${m.batch}]`}
                  </td>
                  <td className="px-5 py-2">
                    {pending ? (
                      <span className="inline-flex items-center gap-1 font-semibold text-amber-700">
                        <Clock className="h-4 w-4" aria-hidden="true" />
                        Pending
                      </span>
                    ) : (
                      <span className="inline-flex items-center gap-1 font-semibold text-emerald-700">
                        <CheckCircle2 className="h-4 w-4" aria-hidden="true" />
                        Ran
                      </span>
                    )}
                  </td>
                </tr>
              );
            })
          )}
        </tbody>
      </table>
    </section>
  );
}
