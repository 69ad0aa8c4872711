/*
 * Reads sales invoices with their store and cashier joined in, and deletes them by id. The list
 * turns the filter and search text into a Where, then hands it with kList to the shared list
 * template, which counts, pages and passes rows to read_entry. The single lookup reuses the same
 * select, joins and reader, so both give entries of one shape.
 */
#include "storage/platform/orders.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"created_at", "o.created_at", true},
    SortKey{"order_number", "o.inv_id", true},
    SortKey{"inv_id", "o.inv_id", true},
    SortKey{"payment_method", "o.payment_method", true},
    SortKey{"amount", "o.amount_minor"},
    SortKey{"status", "o.status", true},
};

constexpr const char *kSelect =
    "SELECT o.id AS id, o.store_id AS store_id, o.inv_id AS inv_id, o.client_inv_id AS "
    "client_inv_id, o.offline_id AS offline_id, o.customer_id AS customer_id, o.customer_name AS "
    "customer_name, o.customer_phone AS customer_phone, o.items AS items, o.bill_amount_minor AS "
    "bill_amount_minor, o.discount_minor AS discount_minor, o.amount_minor AS amount_minor, "
    "o.paid_minor AS paid_minor, o.due_minor AS due_minor, o.payment_method AS payment_method, "
    "o.date AS date, o.time AS time, o.status AS status, o.user_id AS user_id, o.created_at AS "
    "created_at, s.name AS store_name, s.phone AS store_phone, s.currency AS store_currency, "
    "u.name AS user_name";
// An order without a matching user of its own store stays in the list, with no user name. The
// count in kList skips these joins, so a condition in list_ledger must name only columns of `o`.
constexpr const char *kFrom = " FROM orders o JOIN stores s ON s.id = o.store_id LEFT JOIN users u "
                              "ON u.id = o.user_id AND u.store_id = o.store_id";

constexpr ListQuery kList{kSelect, kFrom, " FROM orders o", kSorts, "o.id"};

LedgerEntry read_entry(const Rows &row) {
  // Filled by position: the order must follow LedgerEntry's fields, as swapping two of the store
  // texts would still compile.
  return {read_order(row),         row.integer("store_id"),    row.text("store_name"),
          row.text("store_phone"), row.text("store_currency"), row.optional_text("user_name")};
}

} // namespace

Listed<LedgerEntry> list_ledger(Connection &c, const LedgerFilter &filter,
                                const ListRequest &request) {
  Where where;
  if (filter.store_id)
    where.add("o.store_id = ?", {*filter.store_id});
  if (!filter.payment_method.empty())
    where.add("o.payment_method = ?", {filter.payment_method});
  if (!filter.statuses.empty()) {
    Condition in{"o.status IN (", {}};
    for (const std::string &status : filter.statuses) {
      // Tested before the value is added, so the first placeholder gets no comma: two statuses
      // give `o.status IN (?, ?)` with two parameters.
      in.sql += in.params.empty() ? "?" : ", ?";
      in.params.emplace_back(status);
    }
    where.add(in.sql + ")", std::move(in.params));
  }
  // Unlike the payment method, a phone given as empty text still filters.
  if (filter.customer_phone)
    where.add("o.customer_phone = ?", {*filter.customer_phone});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 3> columns{"o.inv_id", "o.customer_name",
                                                             "o.customer_phone"};
    where.search(c, "orders_search", "o.id", columns, request.search);
  }
  return list<LedgerEntry>(c, kList, where, request, read_entry);
}

std::optional<LedgerEntry> find_ledger_entry(Connection &c, int64_t id) {
  auto row = c.query(std::string(kSelect) + kFrom + " WHERE o.id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return read_entry(row);
}

bool delete_order(Connection &c, int64_t id) {
  return c.run("DELETE FROM orders WHERE id = ?", {id}) > 0;
}

} // namespace vesk::cloud::storage::platform
