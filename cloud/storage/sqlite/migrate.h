// Applying the numbered migrations to a SQLite database.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "storage/migrations.h"

namespace vesk::cloud::storage::sqlite {

// The ledger of applied migrations; `batch` numbers the runs that applied them.
inline constexpr const char *kLedgerTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT "
    "NOT NULL, batch INTEGER NOT NULL DEFAULT 1)";

// Applies every numbered migration not yet recorded in schema_migrations, each in its own
// transaction, recorded under `batch`. `script` runs trusted SQL text; `applied` tells whether a
// version is recorded; `done` hears of each migration applied and how long it took (ms). `last`
// stops after that version (tests build an older database with it; the service can leave the
// newer ones pending). A failure is thrown as StorageError naming the migration.
void apply_migrations(const std::function<void(const std::string &)> &script,
                      const std::function<bool(int)> &applied, int last = INT_MAX,
                      int64_t batch = 1,
                      const std::function<void(const Migration &, int64_t)> &done = {});

} // namespace vesk::cloud::storage::sqlite
