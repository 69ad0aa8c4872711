// The SQLite schema, as numbered migrations.
#pragma once

#include <climits>
#include <functional>
#include <string>

namespace vesk::cloud::storage::sqlite {

// Applies every numbered migration not yet recorded in schema_migrations, each in its own
// transaction. `script` runs trusted SQL text; `applied` tells whether a version is recorded.
// Migrations are append-only: a released one is never edited. `last` stops after that version
// (tests build an older database with it).
void apply_migrations(const std::function<void(const std::string &)> &script,
                      const std::function<bool(int)> &applied, int last = INT_MAX);

} // namespace vesk::cloud::storage::sqlite
