/*
 * Lists customers of all stores, or of one, together with their store's name and currency. The
 * filters and search become a Where, and the shared listing code runs kList with it and builds
 * each entry through read_entry. Order counts and money totals are read from columns kept on the
 * customer row, not summed from orders.
 */
#include "storage/platform/customers.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"last_order_date", "c.last_order_at", true},
    SortKey{"customer_name", "lower(c.name)", true},
    SortKey{"total_orders", "c.orders_count"},
    SortKey{"total_spent", "c.total_spent_minor"},
    SortKey{"total_due", "c.total_due_minor"},
    SortKey{"created_at", "c.created_at", true},
};

// Rows are counted from customers alone, which spares the join. Conditions may therefore name only
// columns of c: one on s would break the count.
constexpr ListQuery kList{
    "SELECT c.id AS id, c.store_id AS store_id, c.name AS name, c.phone AS phone, c.email AS "
    "email, s.name AS store_name, s.currency AS store_currency, c.orders_count AS orders_count, "
    "c.total_spent_minor AS total_spent, c.total_due_minor AS total_due, c.last_order_at AS "
    "last_order_at",
    " FROM customers c JOIN stores s ON s.id = c.store_id", " FROM customers c", kSorts, "c.id"};

// Filled by position, in the order of DirectoryEntry's members.
DirectoryEntry read_entry(const Rows &row) {
  return {row.integer("id"),
          row.integer("store_id"),
          row.text("name"),
          row.text("phone"),
          row.text("email"),
          row.text("store_name"),
          row.text("store_currency"),
          row.integer("orders_count"),
          row.integer("total_spent"),
          row.integer("total_due"),
          row.optional_text("last_order_at")};
}

} // namespace

Listed<DirectoryEntry> list_customer_directory(Connection &c, const DirectoryFilter &filter,
                                               const ListRequest &request) {
  Where where;
  if (filter.store_id)
    where.add("c.store_id = ?", {*filter.store_id});
  // Leaves out customers whose due is zero or negative.
  if (filter.with_due_only)
    where.add("c.total_due_minor > 0");
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 3> columns{"c.name", "c.phone", "c.email"};
    where.search(c, "customers_search", "c.id", columns, request.search);
  }
  return list<DirectoryEntry>(c, kList, where, request, read_entry);
}

} // namespace vesk::cloud::storage::platform
