// Accounts the service creates by itself: the platform operator on the first start, and the
// demo store for trying the program, end-to-end tests and benchmarks.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "seed/demo_history.h"
#include "storage/engine.h"

namespace vesk::cloud::seed {

struct Account {
  std::string email;
  std::optional<std::string> password; // nullopt: generate one and print it once
};

// Creates the "Super Admin" operator when none exists. A generated password is written to `log`.
void ensure_operator(storage::Database &db, const Account &account, std::ostream &log);

// Creates the demo store once (nothing when its owner already exists) with `products` products
// and the history asked for.
void ensure_demo_store(storage::Database &db, const Account &owner, int products, std::ostream &log,
                       const DemoHistory &history = {});

} // namespace vesk::cloud::seed
