// The store's cash drawer: every movement is a cash transaction carrying the balance after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::api::drawer {

// Amounts and balances are whole minor units.
struct Entry {
  int64_t id;
  int64_t balance;
};

// Adds an "in" or "out" entry and moves the store's balance, inside the caller's transaction.
// An "out" larger than the balance is refused (nullopt) and changes nothing.
std::optional<Entry> record(storage::Connection &c, int64_t store, int64_t user,
                            const std::string &type, const std::string &reason, int64_t amount,
                            const std::string &date);

int64_t balance(storage::Connection &c, int64_t store);

} // namespace vesk::cloud::api::drawer
