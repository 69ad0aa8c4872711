// The database tools: the engine's own report of its schema and migrations, the safe migration
// (pending migrations only, nothing dropped) and the engine's upkeep.
#include <iostream>

#include "api/platform/audit.h"
#include "api/platform/families.h"

namespace vesk::cloud::api::platform {

namespace {

// The line break goes before each further line, so the text does not end with one.
std::string joined(const std::vector<std::string> &lines) {
  std::string out;
  for (const std::string &line : lines)
    out += (out.empty() ? "" : "\n") + line;
  return out;
}

// Records a maintenance run. The trail's own table may be what a failed migration did not make,
// so a failure to record is only written to the service's log.
void record(Call &call, const std::string &action, const std::string &details) {
  // The entry gets a write of its own, after the maintenance work has finished. A storage error
  // here is swallowed, so the caller still gets the answer about the maintenance itself.
  try {
    call.db.write([&](storage::Connection &c) { audit::record(call, c, action, details); });
  } catch (const storage::StorageError &e) {
    std::cerr << "vesk-cloud: " << action << " could not be recorded: " << e.what() << '\n';
  }
}

// A migration counts as run when it has a batch number. With 5 known migrations of which 3 have a
// batch, ran_count is 3 and pending_count is 2.
http::Response status(Call &call) {
  storage::SchemaStatus schema = call.db.schema_status();
  json migrations = json::array();
  int64_t ran = 0;
  for (const storage::MigrationState &m : schema.migrations) {
    // has_value() adds 1 for a migration that ran and 0 for a pending one.
    ran += m.batch.has_value();
    migrations.push_back({{"migration", m.name},
                          {"file", m.name},
                          {"version", m.version},
                          {"batch", m.batch ? json(*m.batch) : json(nullptr)},
                          {"status", m.batch ? "Ran" : "Pending"},
                          {"applied_at", m.applied_at ? json(*m.applied_at) : json(nullptr)}});
  }
  int64_t total = static_cast<int64_t>(schema.migrations.size());
  return ok({{"driver", schema.driver},
             {"database", schema.database},
             {"total_tables", schema.total_tables},
             {"total_migrations", total},
             {"ran_count", ran},
             {"pending_count", total - ran},
             {"migrations", std::move(migrations)}});
}

// Both outcomes are recorded and answered with the engine's output lines. Only MigrationFailed is
// turned into an answer here; other exceptions pass on to the caller.
http::Response migrate(Call &call) {
  try {
    std::vector<std::string> output = call.db.migrate();
    size_t applied = 0;
    // The count comes from the engine's text: only lines that begin with "Migrated:" count, so
    // this prefix must stay in step with what the engine prints. Other lines still reach the
    // answer's output.
    for (const std::string &line : output)
      applied += line.rfind("Migrated:", 0) == 0;
    std::string message = applied
                              ? "Safe database migration completed: " + std::to_string(applied) +
                                    " migration(s) applied."
                              : "The database schema is up to date; nothing was migrated.";
    record(call, "MIGRATION_RUN", message);
    return ok({{"message", message}, {"output", joined(output)}});
  } catch (const storage::MigrationFailed &e) {
    std::string message = std::string("Database migration failed: ") + e.what();
    record(call, "MIGRATION_FAILED", message);
    http::Response response = fail(500, message);
    // The exception carries the output lines, which are added to the error body so the operator
    // can read them beside the failure message.
    response.body["output"] = joined(e.output);
    return response;
  }
}

// Nothing is caught here, so if the engine throws, no DATABASE_OPTIMIZED entry is written and no
// success is answered.
http::Response optimize(Call &call) {
  std::vector<std::string> output = call.db.optimize();
  std::string message = "Database statistics refreshed, the write-ahead log checkpointed and "
                        "connection caches cleared.";
  record(call, "DATABASE_OPTIMIZED", message);
  return ok({{"message", message}, {"output", joined(output)}});
}

} // namespace

// The status is a plain GET; the two tools that act on the database are POST. All three are
// registered for operators.
void add_database_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/database/status", {Access::Operator, status});
  routes.add("POST", "/v1/superadmin/database/migrate", {Access::Operator, migrate});
  routes.add("POST", "/v1/superadmin/database/optimize", {Access::Operator, optimize});
}

} // namespace vesk::cloud::api::platform
