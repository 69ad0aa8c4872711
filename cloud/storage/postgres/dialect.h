// Rewrites of SQL text written for both engines into PostgreSQL's own dialect.
#pragma once

#include <string>
#include <string_view>

namespace vesk::cloud::storage::postgres {

// The statement with each `?` parameter numbered as PostgreSQL expects ($1, $2, ...); question
// marks inside quoted text, quoted names and comments are left alone.
std::string numbered_placeholders(std::string_view sql);

// Schema text written with SQLite's type names, in PostgreSQL's: a generated id for `INTEGER
// PRIMARY KEY`, 64-bit INTEGER, double-precision REAL, BYTEA for BLOB, and no `WITHOUT ROWID`.
// Quoted text, quoted names and comments are left alone.
std::string postgres_types(std::string_view sql);

} // namespace vesk::cloud::storage::postgres
