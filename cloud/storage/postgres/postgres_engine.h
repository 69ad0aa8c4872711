// The PostgreSQL engine on libpq: a bounded pool of connections to one database server, shared
// with any number of other vesk-cloud processes. Each write is a serialisable transaction, run
// again when the server reports a conflict with a concurrent one; that, the unique keys and the
// upserts are what keep several processes to the rules one process keeps.
#pragma once

#include <memory>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage::postgres {

// Whether `location` is a PostgreSQL connection URL (postgresql:// or postgres://).
bool is_url(const std::string &location);

// The URL without its password, fit for logs and screens.
std::string without_password(const std::string &url);

// Connects to the database the URL names (credentials from the URL or libpq's environment:
// PGPASSWORD, PGPASSFILE, ...) and applies the pending migrations the options allow.
std::unique_ptr<Database> open(const std::string &url, const OpenOptions &options);

} // namespace vesk::cloud::storage::postgres
