// The PostgreSQL engine on libpq: a bounded pool of connections to one database server, shared
// with any number of other vesk-cloud processes. Each write transaction first takes its store's
// lock (or the whole database's) in the server, so the writes of a store follow one another in
// every process as under a single writer; that, the unique keys and the upserts are what keep
// several processes to the rules one process keeps. A transaction is run again when the server
// reports a deadlock or a key taken meanwhile. Statements whose answers a write does not read
// (run_later) wait in libpq's pipeline and reach the server with the next one it reads: a round
// trip for them all.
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
