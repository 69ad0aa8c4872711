// Readings of the database status answer and the texts of the migration tools.

export const UNKNOWN = '—';

// The status, when the answer is one ("status" is "success"); else null.
export function statusOf(body) {
  return body?.status === 'success' ? body : null;
}

export function migrationsOf(status) {
  return Array.isArray(status?.migrations) ? status.migrations : [];
}

const known = (value) =>
  value === null || value === undefined || value === '' ? UNKNOWN : String(value);

export function statusFigures(status) {
  const pending = Number(status?.pending_count) || 0;
  return {
    tables: known(status?.total_tables),
    migrations: known(status?.total_migrations),
    ran: known(status?.ran_count),
    pending,
  };
}

export const MIGRATION_FILTERS = ['All', 'Pending', 'Ran'];

export function migrationCounts(migrations) {
  const pending = migrations.filter((m) => m.status === 'Pending').length;
  return { All: migrations.length, Pending: pending, Ran: migrations.length - pending };
}

export function migrationsShown(migrations, filter) {
  return filter === 'All' ? migrations : migrations.filter((m) => m.status === filter);
}

// The result panel after a maintenance run: the answer's message and output, else the run's own
// texts; a failure shows the cloud's message, else `failurePrefix` + the error text, and the
// cloud's output when it sent one.
export function executionResult(result, { successText, failurePrefix }) {
  if (result.ok) {
    return {
      ok: true,
      message: result.data.message || successText,
      output: result.data.output || 'No output.',
    };
  }
  return {
    ok: false,
    message: result.body?.message || `${failurePrefix}${result.message}`,
    output: result.body?.output || null,
  };
}
