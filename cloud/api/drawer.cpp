#include "api/drawer.h"

#include "api/clock.h"
#include "storage/cash.h"

namespace vesk::cloud::api::drawer {

int64_t balance(storage::Connection &c, int64_t store) { return storage::drawer_balance(c, store); }

Entry record(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
             const std::string &reason, int64_t amount, const std::string &date) {
  int64_t after = storage::move_drawer_balance(c, store, type == "out", amount);
  storage::CashEntry entry;
  entry.user_id = user, entry.type = type, entry.reason = reason, entry.amount = amount;
  entry.balance = after, entry.date = date, entry.created_at = clock::now_iso();
  return Entry{storage::insert_cash_entry(c, store, entry), after};
}

} // namespace vesk::cloud::api::drawer
