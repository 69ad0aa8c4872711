/*
 * Builds a cash entry from the caller's fields and either adds it at once, returning its id and
 * the balance after it, or queues it with nothing returned.
 */
#include "api/drawer.h"

#include "api/clock.h"
#include "storage/cash.h"

namespace vesk::cloud::api::drawer {

int64_t balance(storage::Connection &c, int64_t store) { return storage::drawer_balance(c, store); }

namespace {

storage::CashEntry entry_of(int64_t user, const std::string &type, const std::string &reason,
                            int64_t amount, const std::string &date) {
  storage::CashEntry entry;
  entry.user_id = user, entry.type = type, entry.reason = reason, entry.amount = amount;
  // The caller picks the date, while created_at is UTC now, so their days can differ: 01:00 on
  // 2026-02-01 five hours ahead of UTC is stamped 2026-01-31T20:00.
  entry.date = date, entry.created_at = clock::now_iso();
  return entry;
}

} // namespace

Entry record(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
             const std::string &reason, int64_t amount, const std::string &date) {
  storage::CashMove move =
      storage::add_cash_entry(c, store, entry_of(user, type, reason, amount, date));
  return Entry{move.id, move.balance};
}

void record_later(storage::Connection &c, int64_t store, int64_t user, const std::string &type,
                  const std::string &reason, int64_t amount, const std::string &date) {
  // The entry is built before the call, so created_at holds this moment, not when the statements
  // run.
  storage::add_cash_entry_later(c, store, entry_of(user, type, reason, amount, date));
}

} // namespace vesk::cloud::api::drawer
