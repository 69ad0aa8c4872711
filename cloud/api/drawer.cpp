#include "api/drawer.h"

#include "api/clock.h"
#include "api/input.h"

namespace vesk::cloud::api::drawer {

double balance(storage::Connection &c, int64_t store) {
  auto row = c.query("SELECT balance FROM stores WHERE id = ?", {store});
  return row.next() ? row.real(0) : 0;
}

std::optional<Entry> record(storage::Connection &c, int64_t store, int64_t user,
                            const std::string &type, const std::string &reason, double amount,
                            const std::string &date) {
  double before = balance(c, store);
  double after = input::cents(type == "out" ? before - amount : before + amount);
  if (after < 0)
    return std::nullopt;
  c.run("UPDATE stores SET balance = ? WHERE id = ?", {after, store});
  c.run("INSERT INTO cash_transactions (store_id, user_id, type, reason, amount, balance, date, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {store, user, type, reason, amount, after, date, clock::now_iso()});
  return Entry{c.last_insert_id(), after};
}

} // namespace vesk::cloud::api::drawer
