#pragma once

#include <string>

#include "seed/demo_history.h"
#include "storage/engine.h"

namespace vesk::cloud::seed {

// Writes the demo store, its owner, `products` products across categories and brands, customers
// with dues and a week of orders, after the history asked for, inside the caller's transaction.
void write_demo_store(storage::Connection &conn, const std::string &email,
                      const std::string &password_hash, int products,
                      const DemoHistory &history = {});

} // namespace vesk::cloud::seed
