/*
 * Walks the migrations in list order, running each one and its ledger row in a single transaction,
 * so a version is recorded exactly when its changes are kept.
 */
#include "storage/sqlite/migrate.h"

#include <chrono>

#include "storage/engine.h"

namespace vesk::cloud::storage::sqlite {

void apply_migrations(const std::function<void(const std::string &)> &script,
                      const std::function<bool(int)> &applied, int last, int64_t batch,
                      const std::function<void(const Migration &, int64_t)> &done) {
  script(kLedgerTable);
  for (const Migration &m : migrations()) {
    if (m.version > last)
      break;
    auto start = std::chrono::steady_clock::now();
    bool ran = false;
    script("BEGIN IMMEDIATE");
    try {
      // Asked only after BEGIN IMMEDIATE has taken the write lock, so another process cannot apply
      // the same version between the check and the run.
      if (!applied(m.version)) {
        script(std::string(m.sql_for(Dialect::Sqlite)) +
               "; INSERT INTO schema_migrations (version, applied_at, batch) VALUES (" +
               std::to_string(m.version) + ", strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), " +
               std::to_string(batch) + ");");
        ran = true;
      }
      script("COMMIT");
    } catch (const std::exception &e) {
      script("ROLLBACK");
      throw StorageError(migration_name(m) + ": " + e.what());
    }
    // Reported after COMMIT, so done hears only of changes that were kept.
    if (ran && done)
      done(m, std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count());
  }
}

} // namespace vesk::cloud::storage::sqlite
