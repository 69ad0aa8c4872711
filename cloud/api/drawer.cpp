#include "api/drawer.h"

#include "api/clock.h"
#include "api/input.h"
#include "storage/cash.h"
#include "storage/stores.h"

namespace vesk::cloud::api::drawer {

double balance(storage::Connection &c, int64_t store) { return storage::store_balance(c, store); }

std::optional<Entry> record(storage::Connection &c, int64_t store, int64_t user,
                            const std::string &type, const std::string &reason, double amount,
                            const std::string &date) {
  double before = balance(c, store);
  double after = input::cents(type == "out" ? before - amount : before + amount);
  if (after < 0)
    return std::nullopt;
  storage::set_store_balance(c, store, after);
  storage::CashEntry entry;
  entry.user_id = user, entry.type = type, entry.reason = reason, entry.amount = amount;
  entry.balance = after, entry.date = date, entry.created_at = clock::now_iso();
  return Entry{storage::insert_cash_entry(c, store, entry), after};
}

} // namespace vesk::cloud::api::drawer
