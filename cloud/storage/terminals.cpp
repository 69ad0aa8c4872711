/*
 * Looks up and records the terminals of a store, each query bounded by the store id. For a new
 * device, the caller reads the last number, derives the next and inserts it, within one
 * transaction so that two devices can't take the same number.
 */
#include "storage/terminals.h"

namespace vesk::cloud::storage {

std::optional<Terminal> find_terminal(Connection &c, int64_t store, const std::string &device_id) {
  auto row =
      c.query("SELECT device_id, seq, code FROM terminals WHERE store_id = ? AND device_id = ?",
              {store, device_id});
  if (!row.next())
    return std::nullopt;
  return Terminal{row.text("device_id"), row.integer("seq"), row.text("code")};
}

// With 1, 2 and 4 given, this answers 4.
int64_t last_terminal_seq(Connection &c, int64_t store) {
  auto row =
      c.query("SELECT COALESCE(MAX(seq), 0) AS last FROM terminals WHERE store_id = ?", {store});
  return row.next() ? row.integer("last") : 0;
}

void insert_terminal(Connection &c, int64_t store, const Terminal &t, const std::string &now) {
  c.run("INSERT INTO terminals (store_id, device_id, seq, code, created_at) VALUES (?, ?, ?, ?, ?)",
        {store, t.device_id, t.seq, t.code, now});
}

} // namespace vesk::cloud::storage
