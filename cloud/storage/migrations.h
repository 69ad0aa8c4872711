// The schema, as numbered migrations: one list for every engine. A migration's SQL is written
// once where the engines share it and once per engine where they do not.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vesk::cloud::storage {

enum class Dialect { Sqlite, Postgres };

// Common SQL uses SQLite's type names (INTEGER, REAL, TEXT, BLOB, `INTEGER PRIMARY KEY` for a
// generated id); the PostgreSQL engine maps them to its own. Anything else that differs between
// the engines (triggers, collations, text indexes, date functions) needs its own PostgreSQL text.
// Migrations are append-only: a released one is never edited.
struct Migration {
  int version;
  const char *sql;
  const char *name = nullptr;     // what it does, in a few words
  const char *postgres = nullptr; // PostgreSQL's own text, where the common one does not fit

  const char *sql_for(Dialect dialect) const;
};

// Every migration this build knows, in version order.
std::span<const Migration> migrations();
// The migration's number and name, e.g. "0004_platform_console".
std::string migration_name(const Migration &migration);

class Connection;
struct MigrationState;
// Each migration this build knows with its state as `schema_migrations` records it, in version
// order, then those applied by a newer build of the service.
std::vector<MigrationState> migration_states(Connection &conn);

} // namespace vesk::cloud::storage
