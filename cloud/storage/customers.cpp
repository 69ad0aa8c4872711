/*
 * Builds and runs the SQL for a store's customers and their due payments over the engine-neutral
 * Connection. Apart from customer_store, every statement filters on or writes the store id, so
 * another store's customer id matches nothing. Each write to a customer row is followed by
 * note_changed or note_deleted. No function opens a transaction, so a caller that needs a row and
 * its change record kept together calls from inside Database::write.
 */
#include "storage/customers.h"

#include <array>

#include "storage/catalogue_changes.h"

namespace vesk::cloud::storage {

namespace {

// Ends inside the WHERE clause, so callers append further tests with AND and bind the store id
// first.
constexpr const char *kSelect = "SELECT id, name, phone, email, address, total_due_minor, "
                                "total_spent_minor, created_at FROM customers WHERE store_id = ?";

Customer customer_from(const Rows &row) {
  Customer c;
  c.id = row.integer("id");
  c.name = row.text("name");
  c.phone = row.text("phone");
  c.email = row.text("email");
  c.address = row.text("address");
  c.total_due = row.integer("total_due_minor");
  c.total_spent = row.integer("total_spent_minor");
  c.created_at = row.text("created_at");
  return c;
}

} // namespace

// Parameters are positional, so each condition's values are appended in the same step as its SQL.
// With the LIKE form of text_contains, a search for ann adds three placeholders and three
// patterns, making four values with the store id before changed_after adds its own.
std::vector<Customer> list_customers(Connection &c, int64_t store, const CustomerFilter &filter) {
  std::string sql = kSelect;
  Params params{store};
  if (!filter.search.empty()) {
    static constexpr std::array<std::string_view, 3> columns{"name", "phone", "email"};
    Condition found = c.text_contains("customers_search", "id", columns, filter.search);
    sql += " AND " + found.sql;
    params.insert(params.end(), found.params.begin(), found.params.end());
  }
  if (filter.with_due_only)
    sql += " AND total_due_minor > 0";
  if (filter.changed_after) {
    Condition changed =
        storage::changed_after(store, CatalogueKind::Customer, "id", *filter.changed_after);
    sql += " AND " + changed.sql;
    params.insert(params.end(), changed.params.begin(), changed.params.end());
  }
  sql += " ORDER BY lower(name), id LIMIT 100000";
  std::vector<Customer> out;
  auto rows = c.query(sql, params);
  while (rows.next())
    out.push_back(customer_from(rows));
  return out;
}

std::optional<Customer> find_customer(Connection &c, int64_t store, int64_t id) {
  auto row = c.query(std::string(kSelect) + " AND id = ?", {store, id});
  if (!row.next())
    return std::nullopt;
  return customer_from(row);
}

std::optional<int64_t> customer_store(Connection &c, int64_t id) {
  auto row = c.query("SELECT store_id FROM customers WHERE id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return row.integer("store_id");
}

// Orders are searched only when the balance test finds nothing owed; a zero or negative due counts
// as not owing.
bool customer_in_books(Connection &c, int64_t store, int64_t id) {
  if (c.query("SELECT 1 AS owes FROM customers WHERE id = ? AND store_id = ? AND total_due_minor "
              "> 0",
              {id, store})
          .next())
    return true;
  return c
      .query("SELECT 1 AS sold FROM orders WHERE customer_id = ? AND store_id = ? LIMIT 1",
             {id, store})
      .next();
}

std::optional<int64_t> customer_with_phone(Connection &c, int64_t store, const std::string &phone) {
  auto row =
      c.query("SELECT id FROM customers WHERE store_id = ? AND phone = ? ORDER BY id LIMIT 1",
              {store, phone});
  if (!row.next())
    return std::nullopt;
  return row.integer("id");
}

int64_t insert_customer(Connection &c, int64_t store, const CustomerFields &f,
                        const std::string &now) {
  const int64_t id =
      c.insert("INSERT INTO customers (store_id, name, phone, email, address, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {store, f.name, f.phone, f.email, f.address, now});
  note_changed(c, store, CatalogueKind::Customer, id);
  return id;
}

bool update_customer(Connection &c, int64_t store, int64_t id, const CustomerFields &f) {
  // The count is of matched rows, so saving unchanged values still returns true and records a
  // change; zero means the store has no such customer.
  if (c.run("UPDATE customers SET name = ?, phone = ?, email = ?, address = ? WHERE id = ? "
            "AND store_id = ?",
            {f.name, f.phone, f.email, f.address, id, store}) == 0)
    return false;
  note_changed(c, store, CatalogueKind::Customer, id);
  return true;
}

bool delete_customer(Connection &c, int64_t store, int64_t id, int64_t now_seconds) {
  // An id that matches nothing returns here, before a tombstone is written or an order touched.
  if (c.run("DELETE FROM customers WHERE id = ? AND store_id = ?", {id, store}) == 0)
    return false;
  note_deleted(c, store, CatalogueKind::Customer, id, now_seconds);
  c.run("UPDATE orders SET customer_id = NULL WHERE customer_id = ? AND store_id = ?", {id, store});
  return true;
}

void add_sale_to_customer(Connection &c, int64_t store, int64_t id, int64_t due, int64_t spent) {
  // The database does the adding, so no earlier read can make the sum stale. A due of 500 with 200
  // added becomes 700, and negative amounts lower the totals.
  if (c.run("UPDATE customers SET total_due_minor = total_due_minor + ?, total_spent_minor = "
            "total_spent_minor + ? WHERE id = ? AND store_id = ?",
            {due, spent, id, store}) > 0)
    note_changed(c, store, CatalogueKind::Customer, id);
}

// Overwrites the balance, so a value worked out from an earlier read belongs in the same
// transaction as that read.
void set_customer_due(Connection &c, int64_t store, int64_t id, int64_t due) {
  if (c.run("UPDATE customers SET total_due_minor = ? WHERE id = ? AND store_id = ?",
            {due, id, store}) > 0)
    note_changed(c, store, CatalogueKind::Customer, id);
}

int64_t insert_due_payment(Connection &c, int64_t store, const DuePayment &p) {
  // Records the payment alone: this statement leaves the customer's due as it is, and p.id is
  // ignored because the insert supplies the id.
  return c.insert(
      "INSERT INTO due_payments (store_id, customer_id, amount_minor, payment_method, note, "
      "user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {store, p.customer_id, p.amount, p.payment_method, p.note, p.user_id, p.created_at});
}

std::vector<DuePayment> customer_payments(Connection &c, int64_t store, int64_t customer) {
  std::vector<DuePayment> out;
  auto rows = c.query(
      "SELECT id, customer_id, amount_minor, payment_method, note, user_id, created_at "
      "FROM due_payments WHERE store_id = ? AND customer_id = ? ORDER BY id DESC LIMIT 1000",
      {store, customer});
  // The braces fill DuePayment in declaration order, so a field added or moved there must be
  // matched here.
  while (rows.next())
    out.push_back({rows.integer("id"), rows.integer("customer_id"), rows.integer("amount_minor"),
                   rows.text("payment_method"), rows.text("note"), rows.optional_integer("user_id"),
                   rows.text("created_at")});
  return out;
}

} // namespace vesk::cloud::storage
