/*
 * Keeps a store's sales in the orders table and answers which invoice numbers are taken, with each
 * statement here bound to one store id. The number checks and the suffix counter serve to settle
 * an order's inv_id before insert_order, which writes that number as given. The reads share one
 * column list and read_order; the filtered ones also share where_of, so a page of orders and its
 * totals cover the same set.
 */
#include "storage/orders.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vesk::cloud::storage {

namespace {

// Ends after FROM orders so that each caller adds its own WHERE. read_order looks these columns up
// by name, so a field added to one has to be added to the other.
constexpr const char *kSelect =
    "SELECT id, inv_id, client_inv_id, offline_id, customer_id, customer_name, customer_phone, "
    "items, bill_amount_minor, discount_minor, amount_minor, paid_minor, due_minor, "
    "payment_method, "
    "date, time, status, user_id, created_at FROM orders";

} // namespace

// Being looked up by name, the columns may come in any order. The customer, phone and user are
// read as optionals, which keeps an absent value apart from 0 or empty text.
Order read_order(const Rows &row) {
  Order o;
  o.id = row.integer("id");
  o.inv_id = row.text("inv_id");
  o.client_inv_id = row.text("client_inv_id");
  o.offline_id = row.text("offline_id");
  o.customer_id = row.optional_integer("customer_id");
  o.customer_name = row.text("customer_name");
  o.customer_phone = row.optional_text("customer_phone");
  o.items = row.text("items");
  o.bill_amount = row.integer("bill_amount_minor");
  o.discount = row.integer("discount_minor");
  o.amount = row.integer("amount_minor");
  o.paid = row.integer("paid_minor");
  o.due = row.integer("due_minor");
  o.payment_method = row.text("payment_method");
  o.date = row.text("date");
  o.time = row.text("time");
  o.status = row.text("status");
  o.user_id = row.optional_integer("user_id");
  o.created_at = row.text("created_at");
  return o;
}

NumberUse number_use(Connection &c, int64_t store, const std::string &client_inv_id, int64_t amount,
                     const std::string &date, const std::string &time) {
  // One statement for both, a round trip fewer per sale. The sales sent under the number are few;
  // the rest is compared here. With a condition on the amount or the date, a plan made while the
  // table's statistics lag behind its growth could take another index starting with the store
  // and read every sale of that day and amount.
  constexpr const char *kColumns = "SELECT id, inv_id, client_inv_id, amount_minor, date, time "
                                   "FROM orders WHERE store_id = ? AND ";
  // An order stored under the same number it was sent with comes back from both halves. UNION ALL
  // leaves the repeat in, which does no harm: the loop sets a flag and keeps the first match.
  // Ordering by id makes that match the oldest order.
  auto rows = c.query(std::string(kColumns) + "client_inv_id = ? UNION ALL " + kColumns +
                          "inv_id = ? ORDER BY id",
                      {store, client_inv_id, store, client_inv_id});
  NumberUse use;
  while (rows.next()) {
    // Taken looks at the stored number alone. An order sent as "A1" but stored under another
    // number can be the same sale, yet it does not make "A1" taken.
    use.taken = use.taken || rows.text_view("inv_id") == client_inv_id;
    if (!use.same_sale && rows.text_view("client_inv_id") == client_inv_id &&
        rows.integer("amount_minor") == amount && rows.text_view("date") == date &&
        rows.text_view("time") == time)
      use.same_sale = rows.integer("id");
  }
  return use;
}

// Looks at stored numbers only, whereas numbers_in_use also counts the numbers orders were sent
// with.
bool invoice_taken(Connection &c, int64_t store, const std::string &inv_id) {
  return c.query("SELECT 1 AS taken FROM orders WHERE store_id = ? AND inv_id = ?", {store, inv_id})
      .next();
}

std::set<std::string> numbers_in_use(Connection &c, int64_t store,
                                     const std::vector<std::string> &numbers) {
  // Up to 256 numbers a statement, padded with the last one to a power of two: a few statement
  // texts serve every batch (each connection keeps the statements it ran prepared).
  constexpr size_t kMostPerStatement = 256;
  // A number found in both halves, or repeated by the padding, ends up here once. With no numbers
  // given the loop is skipped and the set stays empty.
  std::set<std::string> used;
  for (size_t from = 0; from < numbers.size(); from += kMostPerStatement) {
    const size_t count = std::min(kMostPerStatement, numbers.size() - from);
    // 300 numbers make two statements: 256 places, then the remaining 44 padded to 64. The count
    // is at least 1 here and 256 is itself a power of two, so the padding cannot go past the
    // limit.
    const size_t places = std::bit_ceil(count);
    std::string list;
    Params listed;
    for (size_t i = 0; i < places; ++i) {
      list += i == 0 ? "?" : ", ?";
      // Past the last real number the index stays at count - 1; a repeat inside IN does not change
      // what matches.
      listed.emplace_back(numbers[from + std::min(i, count - 1)]);
    }
    // Placeholders are filled by position, so the store and the whole list are bound twice, in the
    // order of the two halves.
    Params params{store};
    params.insert(params.end(), listed.begin(), listed.end());
    params.emplace_back(store);
    params.insert(params.end(), listed.begin(), listed.end());
    // Each half reads one index of the store's numbers, as number_use does.
    for (auto rows = c.query("SELECT client_inv_id AS number FROM orders WHERE store_id = ? AND "
                             "client_inv_id IN (" +
                                 list +
                                 ") UNION ALL SELECT inv_id AS number FROM orders WHERE "
                                 "store_id = ? AND inv_id IN (" +
                                 list + ")",
                             params);
         rows.next();)
      used.insert(rows.text("number"));
  }
  return used;
}

// The counter starts at 2 and each further call adds 1, so three calls for one number answer 2, 3
// and 4. A call uses up its value whether or not an order is then stored with it. Both statements
// belong in one transaction, so that the value read back is the one just written.
int64_t next_invoice_suffix(Connection &c, int64_t store, const std::string &client_inv_id) {
  c.run("INSERT INTO invoice_suffixes (store_id, client_inv_id, last) VALUES (?, ?, 2) ON CONFLICT "
        "(store_id, client_inv_id) DO UPDATE SET last = invoice_suffixes.last + 1",
        {store, client_inv_id});
  auto row = c.query("SELECT last FROM invoice_suffixes WHERE store_id = ? AND client_inv_id = ?",
                     {store, client_inv_id});
  return row.next() ? row.integer("last") : 2;
}

// The values follow the column list one for one, with the store first. The insert may not have run
// when this returns, so the id behind the pointer is to be read only once it has.
std::shared_ptr<const int64_t> insert_order(Connection &c, int64_t store, const Order &o) {
  return c.insert_later(
      "INSERT INTO orders (store_id, inv_id, client_inv_id, offline_id, customer_id, "
      "customer_name, customer_phone, items, bill_amount_minor, discount_minor, amount_minor, "
      "paid_minor, due_minor, "
      "payment_method, date, time, status, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {store, o.inv_id, o.client_inv_id, o.offline_id, o.customer_id, o.customer_name,
       o.customer_phone, o.items, o.bill_amount, o.discount, o.amount, o.paid, o.due,
       o.payment_method, o.date, o.time, o.status, o.user_id, o.created_at});
}

// Matching the store as well as the id makes another store's order look like one that does not
// exist.
std::optional<Order> find_order(Connection &c, int64_t store, int64_t id) {
  auto row = c.query(std::string(kSelect) + " WHERE id = ? AND store_id = ?", {id, store});
  if (!row.next())
    return std::nullopt;
  return read_order(row);
}

namespace {

// The WHERE clause of a filter over the store's orders, its values appended to `params`.
std::string where_of(Connection &c, const OrderFilter &filter, int64_t store, Params &params) {
  // The store condition comes first, so each later part can begin with AND. Every part adds its
  // values as it adds its text, because placeholders bind by position: a Due filter with a date
  // gives "store_id = ? AND due_minor > 0 AND date = ?" and the values store, date.
  std::string where = " WHERE store_id = ?";
  params.emplace_back(store);
  if (!filter.search.empty()) {
    // The text index finds the few matching orders among a store's many without reading them all.
    static constexpr std::array<std::string_view, 3> columns{"inv_id", "customer_name",
                                                             "customer_phone"};
    Condition found = c.text_contains("orders_search", "id", columns, filter.search);
    where += " AND " + found.sql;
    params.insert(params.end(), found.params.begin(), found.params.end());
  }
  // Payment status is worked out from the amount owing, not from the status column. A due of 0 or
  // below counts as Paid, and Any adds no condition.
  if (filter.status == OrderStatus::Paid)
    where += " AND due_minor <= 0";
  else if (filter.status == OrderStatus::Due)
    where += " AND due_minor > 0";
  if (!filter.date.empty()) {
    where += " AND date = ?";
    params.emplace_back(filter.date);
  }
  return where;
}

} // namespace

SalesTotals sales_totals(Connection &c, int64_t store, const OrderFilter &filter) {
  Params params;
  std::string where = where_of(c, filter, store, params);
  // SUM over no rows is NULL, so COALESCE turns the totals of an empty selection into 0.
  auto row = c.query("SELECT COUNT(*) AS orders, COALESCE(SUM(amount_minor), 0) AS amount, "
                     "COALESCE(SUM(paid_minor), 0) AS paid, COALESCE(SUM(due_minor), 0) AS due "
                     "FROM orders" +
                         where,
                     params);
  // An aggregate without GROUP BY gives exactly one row, even when no order matches.
  row.next();
  return {row.integer("orders"), row.integer("amount"), row.integer("paid"), row.integer("due")};
}

OrderPage list_orders(Connection &c, int64_t store, const OrderFilter &filter) {
  OrderPage page;
  page.totals = sales_totals(c, store, filter);
  Params params;
  std::string where = where_of(c, filter, store, params);
  // Limit and offset go in after the filter's values, since their placeholders end the statement.
  // The totals above were taken without them and so span all pages.
  params.emplace_back(filter.limit);
  params.emplace_back(filter.offset);
  // The id settles the order of sales with an equal created_at; without it such rows could repeat
  // or go missing between pages.
  auto rows = c.query(
      std::string(kSelect) + where + " ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?", params);
  while (rows.next())
    page.orders.push_back(read_order(rows));
  return page;
}

std::vector<Order> customer_orders(Connection &c, int64_t store, int64_t customer) {
  std::vector<Order> out;
  auto rows = c.query(
      std::string(kSelect) +
          " WHERE store_id = ? AND customer_id = ? ORDER BY created_at DESC, id DESC LIMIT 1000",
      {store, customer});
  while (rows.next())
    out.push_back(read_order(rows));
  return out;
}

} // namespace vesk::cloud::storage
