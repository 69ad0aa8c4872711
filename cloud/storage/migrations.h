#pragma once

namespace vesk::cloud::storage {

class Connection;

// Applies every numbered migration not yet recorded in schema_migrations, each in its own
// transaction. Migrations are append-only: a released one is never edited.
void apply_migrations(Connection &conn);

} // namespace vesk::cloud::storage
