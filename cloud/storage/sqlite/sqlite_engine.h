// The SQLite engine: one file in WAL mode, cached prepared statements, one writer at a time.
#pragma once

#include <memory>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage::sqlite {

// Opens (creating when needed) the database file and applies the pending schema migrations the
// options allow.
std::unique_ptr<Database> open(const std::string &path, const OpenOptions &options);

} // namespace vesk::cloud::storage::sqlite
