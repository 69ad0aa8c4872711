/*
 * Computes the platform's sales, expense and head-count figures with aggregate queries. `scoped`
 * turns a scope into conditions for both the sales and the expense sums. Sales by method take one
 * of two paths, a grouped query for one store or a query per method for all, and both give methods
 * in order without empty ones. Sums fall back to 0 where there is nothing to add.
 */
#include "storage/platform/reports.h"

#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

namespace {

// The scope's conditions on a table whose store and date columns are given.
Where scoped(const SalesScope &scope, const char *store_column, const char *date_column) {
  // The column names are pasted into the SQL, so they must be fixed text from the code; the values
  // are bound. Dates compare as text, which works because YYYY-MM-DD sorts in date order:
  // "2024-02-09" comes before "2024-02-10".
  Where where;
  if (scope.store_id)
    where.add(std::string(store_column) + " = ?", {*scope.store_id});
  if (scope.date_from)
    where.add(std::string(date_column) + " >= ?", {*scope.date_from});
  if (scope.date_to)
    where.add(std::string(date_column) + " <= ?", {*scope.date_to});
  return where;
}

} // namespace

namespace {

// The payment methods the orders use, in order: one index seek each, however many orders there
// are.
std::vector<std::string> payment_methods(Connection &c) {
  std::vector<std::string> methods;
  // Each round asks for the smallest method above the last one found. With "Card" and "Cash" in
  // use the rounds give "Card", "Cash", then NULL, since MIN over no rows is NULL, and that ends
  // the loop. The strict `>` is what keeps it moving forward.
  for (;;) {
    auto row = methods.empty() ? c.query("SELECT MIN(payment_method) AS method FROM orders")
                               : c.query("SELECT MIN(payment_method) AS method FROM orders WHERE "
                                         "payment_method > ?",
                                         {methods.back()});
    if (!row.next() || row.is_null("method"))
      return methods;
    methods.push_back(row.text("method"));
  }
}

// Reads the current row without advancing it, so call it only after `next()` has returned true.
MethodTotals method_totals(Rows &row, std::string method) {
  return {std::move(method), row.integer("orders"), row.integer("amount"), row.integer("discount")};
}

// Stops before FROM so that a caller can add another column. `method_totals` reads these three
// aliases by name.
constexpr const char *kTotals = "SELECT COUNT(*) AS orders, COALESCE(SUM(amount_minor), 0) AS "
                                "amount, COALESCE(SUM(discount_minor), 0) AS discount";

} // namespace

std::vector<MethodTotals> sales_by_method(Connection &c, const SalesScope &scope) {
  std::vector<MethodTotals> out;
  if (scope.store_id) {
    // One store's few thousand orders, grouped as they are read.
    Where where = scoped(scope, "store_id", "date");
    auto rows = c.query(std::string(kTotals) + ", payment_method FROM orders" + where.sql() +
                            " GROUP BY payment_method ORDER BY payment_method",
                        where.params());
    while (rows.next())
      out.push_back(method_totals(rows, rows.text("payment_method")));
    return out;
  }
  // Every store: each method's sales of the dates read in one range of the (method, date) index,
  // without sorting or grouping the whole table.
  for (const std::string &method : payment_methods(c)) {
    // Built anew for each method, because `add` accumulates and the previous method's condition
    // would otherwise remain.
    Where where = scoped(scope, "store_id", "date");
    where.add("payment_method = ?", {method});
    auto row = c.query(std::string(kTotals) + " FROM orders" + where.sql(), where.params());
    // Without GROUP BY a count returns a row even when nothing matches, so a method with no sales
    // in these dates is dropped here, as grouping would do.
    if (row.next() && row.integer("orders") > 0)
      out.push_back(method_totals(row, method));
  }
  return out;
}

int64_t expenses_total(Connection &c, const SalesScope &scope) {
  Where where = scoped(scope, "store_id", "date");
  auto row = c.query("SELECT COALESCE(SUM(amount_minor), 0) AS total FROM expenses" + where.sql(),
                     where.params());
  return row.next() ? row.integer("total") : 0;
}

// Days without orders are absent rather than zero: orders on the 1st and 3rd give two entries, so
// a chart must fill in the 2nd itself.
std::vector<DaySales> daily_sales(Connection &c, const std::string &from, const std::string &to) {
  std::vector<DaySales> out;
  auto rows = c.query("SELECT date, COUNT(*) AS orders, COALESCE(SUM(amount_minor), 0) AS revenue "
                      "FROM orders WHERE date >= ? AND date <= ? GROUP BY date ORDER BY date",
                      {from, to});
  while (rows.next())
    out.push_back({rows.text("date"), rows.integer("orders"), rows.integer("revenue")});
  return out;
}

PlatformCounts platform_counts(Connection &c) {
  PlatformCounts counts;
  // One pass gives both figures: five stores of which three are 'Active' give 5 and 3. On an empty
  // table the SUM is NULL and becomes 0.
  auto stores = c.query("SELECT COUNT(*) AS stores, COALESCE(SUM(CASE WHEN status = 'Active' "
                        "THEN 1 ELSE 0 END), 0) AS active FROM stores");
  if (stores.next())
    counts.stores = stores.integer("stores"), counts.active_stores = stores.integer("active");
  auto users = c.query("SELECT COUNT(*) AS users FROM users");
  if (users.next())
    counts.users = users.integer("users");
  return counts;
}

} // namespace vesk::cloud::storage::platform
