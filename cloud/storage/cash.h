// The cash drawer's entries; each carries the drawer balance after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct CashEntry {
  int64_t id = 0;
  std::optional<int64_t> user_id;
  std::optional<std::string> user_name; // the store's own user who made it
  std::string type;                     // "in" or "out"
  std::string reason;
  int64_t amount = 0, balance = 0; // minor units
  std::string date, created_at;
};

int64_t insert_cash_entry(Connection &c, int64_t store, const CashEntry &entry);

struct CashFilter {
  std::string type;
  std::string search; // part of the reason, any case
  int64_t limit = 500, offset = 0;
};
struct CashPage {
  int64_t total = 0;
  std::vector<CashEntry> entries;
};
// Newest first.
CashPage list_cash(Connection &c, int64_t store, const CashFilter &filter);

// The drawer balance: the cash the drawer holds now, in minor units. Every figure of the drawer
// (the cash page, the dashboard, the store record) reads it here.
int64_t drawer_balance(Connection &c, int64_t store);
void set_drawer_balance(Connection &c, int64_t store, int64_t balance);
// Moves the balance by the entry's amount in or out (an out never below 0.00) and adds the entry
// with the balance after it (its own `balance` is not read); answers the entry's id and that
// balance. Throws StorageError for a store that is gone.
struct CashMove {
  int64_t id = 0, balance = 0;
};
CashMove add_cash_entry(Connection &c, int64_t store, const CashEntry &entry);
// As add_cash_entry, for a caller that needs no answer: both statements are run later.
void add_cash_entry_later(Connection &c, int64_t store, const CashEntry &entry);

struct CashTotals {
  int64_t in = 0, out = 0; // minor units
};
CashTotals cash_totals(Connection &c, int64_t store);

} // namespace vesk::cloud::storage
