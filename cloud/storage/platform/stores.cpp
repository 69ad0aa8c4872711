/*
 * Lists the platform's stores, rewrites or deletes a store's record, and answers two small lookups
 * about one store. The list goes through the shared paging template with read_store as its reader;
 * the other functions run a single statement on the caller's connection.
 */
#include "storage/platform/stores.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"created_at", "s.created_at", true}, SortKey{"name", "lower(s.name)", true},
    SortKey{"email", "lower(s.email)", true},    SortKey{"balance", "s.balance_minor"},
    SortKey{"status", "s.status", true},         SortKey{"id", "s.id"},
};

// No other table is joined, so rows and count read from the same clause.
constexpr ListQuery kList{
    "SELECT s.id AS id, s.name AS name, s.email AS email, s.phone AS phone, s.address AS address, "
    "s.currency AS currency, s.balance_minor AS balance_minor, s.settings AS settings, s.secrets "
    "AS secrets, s.status AS status, s.created_at AS created_at",
    " FROM stores s", " FROM stores s", kSorts, "s.id"};

} // namespace

Listed<Store> list_stores(Connection &c, const StoreFilter &filter, const ListRequest &request) {
  Where where;
  if (!filter.status.empty())
    where.add("s.status = ?", {filter.status});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 4> columns{"s.name", "s.email", "s.phone",
                                                             "s.address"};
    where.search(c, "", "s.id", columns, request.search);
  }
  return list<Store>(c, kList, where, request, read_store);
}

bool update_store(Connection &c, const Store &s) {
  // Fields left blank in `s` overwrite what is stored, so start from a fully loaded record. The
  // balance is left out, so a record read earlier cannot put back an old balance.
  return c.run("UPDATE stores SET name = ?, email = ?, phone = ?, address = ?, currency = ?, "
               "settings = ?, secrets = ?, status = ? WHERE id = ?",
               {s.name, s.email, s.phone, s.address, s.currency, s.settings, s.secrets, s.status,
                s.id}) > 0;
}

bool delete_store(Connection &c, int64_t id) {
  return c.run("DELETE FROM stores WHERE id = ?", {id}) > 0;
}

std::optional<std::string> store_owner_name(Connection &c, int64_t store) {
  // The lowest id wins: with administrators 12 and 7, the name is that of user 7. Their status is
  // not considered, and a store with no administrator gives nullopt.
  auto row = c.query(
      "SELECT name FROM users WHERE store_id = ? AND rank = 'Admin' ORDER BY id LIMIT 1", {store});
  if (!row.next())
    return std::nullopt;
  return row.text("name");
}

std::optional<StoreLabel> store_label(Connection &c, int64_t store) {
  auto row = c.query("SELECT name, currency FROM stores WHERE id = ?", {store});
  if (!row.next())
    return std::nullopt;
  return StoreLabel{row.text("name"), row.text("currency")};
}

} // namespace vesk::cloud::storage::platform
