// The store's cash drawer: every movement is a cash transaction carrying the balance after it.
#pragma once

#include <cstdint>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::api::drawer {

// Amounts and balances are whole minor units.
struct Entry {
  int64_t id;
  int64_t balance;
};

// Adds an "in" or "out" entry and moves the drawer, inside the caller's transaction. An "out"
// larger than the drawer takes it to 0, never below, and is recorded with its whole amount: the
// terminal applies the same rule offline, so an entry it recorded is never refused here.
Entry record(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
             const std::string &reason, int64_t amount, const std::string &date);
// As record, for a caller that needs no answer (a sale): its statements are run later.
void record_later(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
                  const std::string &reason, int64_t amount, const std::string &date);

int64_t balance(storage::Connection &c, int64_t store);

} // namespace vesk::cloud::api::drawer
