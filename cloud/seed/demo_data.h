#pragma once

#include <string>

#include "storage/engine.h"

namespace vesk::cloud::seed {

// Writes the demo store, its owner, `products` products across categories and brands, customers
// with dues and a week of orders, inside the caller's transaction.
void write_demo_store(storage::Connection &conn, const std::string &email,
                      const std::string &password_hash, int products);

} // namespace vesk::cloud::seed
