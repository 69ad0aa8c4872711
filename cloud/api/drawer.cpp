/*
 * Keeps the stored balance and the list of cash movements in step. A movement reads the balance,
 * works out the new one, saves it and then adds an entry carrying the same figure, so the steps
 * must share the caller's transaction.
 */
#include "api/drawer.h"

#include <algorithm>

#include "api/clock.h"
#include "storage/cash.h"

namespace vesk::cloud::api::drawer {

int64_t balance(storage::Connection &c, int64_t store) { return storage::drawer_balance(c, store); }

Entry record(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
             const std::string &reason, int64_t amount, const std::string &date) {
  int64_t before = balance(c, store);
  // Any type other than "out" adds money, so callers must check the type beforehand.
  int64_t after = type == "out" ? std::max<int64_t>(0, before - amount) : before + amount;
  storage::set_drawer_balance(c, store, after);
  storage::CashEntry entry;
  entry.user_id = user, entry.type = type, entry.reason = reason, entry.amount = amount;
  entry.balance = after, entry.date = date, entry.created_at = clock::now_iso();
  return Entry{storage::insert_cash_entry(c, store, entry), after};
}

} // namespace vesk::cloud::api::drawer
