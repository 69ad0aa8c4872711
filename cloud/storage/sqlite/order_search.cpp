#include "storage/sqlite/order_search.h"

namespace vesk::cloud::storage::sqlite {

namespace {

constexpr const char *kReach =
    "(SELECT indexed_through FROM text_index_progress WHERE name = 'orders')";

bool has_index(Connection &c) {
  return c
      .query("SELECT 1 AS found FROM sqlite_master WHERE type = 'table' AND name = "
             "'text_index_progress'")
      .next();
}

} // namespace

std::optional<Condition> order_ids_containing(Connection &c, const std::string &phrase,
                                              const Condition &unindexed) {
  if (!has_index(c))
    return std::nullopt;
  // The three parts never share an id (the orders table's part starts past the index's reach,
  // and an order matching both index tables is taken from the first only), so no list of ids is
  // gathered and sorted to drop repeats. The customers' part is gathered apart only when the
  // numbers' part finds anything, which a name seldom does.
  const std::string customers =
      "SELECT rowid AS id FROM orders_customer_search WHERE orders_customer_search MATCH ?";
  Condition ids{customers +
                    " UNION ALL SELECT rowid AS id FROM orders_number_search WHERE "
                    "orders_number_search MATCH ? AND rowid NOT IN (" +
                    customers + ") UNION ALL SELECT id FROM orders WHERE id > " + kReach + " AND " +
                    unindexed.sql,
                {phrase, phrase, phrase}};
  ids.params.insert(ids.params.end(), unindexed.params.begin(), unindexed.params.end());
  return ids;
}

int64_t index_new_orders(Connection &c, int64_t most) {
  if (!has_index(c))
    return 0;
  int64_t from = 0, added = 0, to = 0;
  {
    auto reach = c.query(std::string("SELECT ") + kReach + " AS reach");
    from = reach.next() ? reach.integer("reach") : 0;
  }
  {
    auto batch = c.query("SELECT COUNT(*) AS added, MAX(id) AS last FROM (SELECT id FROM orders "
                         "WHERE id > ? ORDER BY id LIMIT ?)",
                         {from, most});
    if (batch.next() && batch.integer("added") > 0)
      added = batch.integer("added"), to = batch.integer("last");
  }
  if (added == 0)
    return 0;
  c.run("INSERT INTO orders_number_search (rowid, inv_id) SELECT id, inv_id FROM orders WHERE "
        "id > ? AND id <= ?",
        {from, to});
  c.run("INSERT INTO orders_customer_search (rowid, customer_name, customer_phone) SELECT id, "
        "customer_name, customer_phone FROM orders WHERE id > ? AND id <= ?",
        {from, to});
  c.run("UPDATE text_index_progress SET indexed_through = ? WHERE name = 'orders'", {to});
  return added;
}

bool orders_past_index(Connection &c) {
  return has_index(c) &&
         c.query(std::string("SELECT 1 AS found FROM orders WHERE id > ") + kReach + " LIMIT 1")
             .next();
}

} // namespace vesk::cloud::storage::sqlite
