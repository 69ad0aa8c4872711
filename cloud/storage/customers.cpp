#include "storage/customers.h"

#include "storage/like.h"

namespace vesk::cloud::storage {

namespace {

constexpr const char *kSelect = "SELECT id, name, phone, email, address, total_due, total_spent, "
                                "created_at FROM customers WHERE store_id = ?";

Customer customer_from(const Rows &row) {
  Customer c;
  c.id = row.integer("id");
  c.name = row.text("name");
  c.phone = row.text("phone");
  c.email = row.text("email");
  c.address = row.text("address");
  c.total_due = row.real("total_due");
  c.total_spent = row.real("total_spent");
  c.created_at = row.text("created_at");
  return c;
}

} // namespace

std::vector<Customer> list_customers(Connection &c, int64_t store, const CustomerFilter &filter) {
  std::string sql = kSelect;
  Params params{store};
  if (!filter.search.empty()) {
    sql += " AND (lower(name) LIKE lower(?) ESCAPE '\\' OR lower(phone) LIKE lower(?) ESCAPE '\\' "
           "OR lower(email) LIKE lower(?) ESCAPE '\\')";
    std::string pattern = contains_pattern(filter.search);
    params.insert(params.end(), {pattern, pattern, pattern});
  }
  if (filter.with_due_only)
    sql += " AND total_due > 0";
  sql += " ORDER BY lower(name), id";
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
  return c.insert("INSERT INTO customers (store_id, name, phone, email, address, created_at) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {store, f.name, f.phone, f.email, f.address, now});
}

bool update_customer(Connection &c, int64_t store, int64_t id, const CustomerFields &f) {
  return c.run("UPDATE customers SET name = ?, phone = ?, email = ?, address = ? WHERE id = ? "
               "AND store_id = ?",
               {f.name, f.phone, f.email, f.address, id, store}) > 0;
}

bool delete_customer(Connection &c, int64_t store, int64_t id) {
  if (c.run("DELETE FROM customers WHERE id = ? AND store_id = ?", {id, store}) == 0)
    return false;
  c.run("UPDATE orders SET customer_id = NULL WHERE customer_id = ? AND store_id = ?", {id, store});
  return true;
}

void add_sale_to_customer(Connection &c, int64_t store, int64_t id, double due, double spent) {
  c.run("UPDATE customers SET total_due = ROUND(total_due + ?, 2), total_spent = "
        "ROUND(total_spent + ?, 2) WHERE id = ? AND store_id = ?",
        {due, spent, id, store});
}

void set_customer_due(Connection &c, int64_t store, int64_t id, double due) {
  c.run("UPDATE customers SET total_due = ? WHERE id = ? AND store_id = ?", {due, id, store});
}

int64_t insert_due_payment(Connection &c, int64_t store, const DuePayment &p) {
  return c.insert(
      "INSERT INTO due_payments (store_id, customer_id, amount, payment_method, note, "
      "user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {store, p.customer_id, p.amount, p.payment_method, p.note, p.user_id, p.created_at});
}

std::vector<DuePayment> customer_payments(Connection &c, int64_t store, int64_t customer) {
  std::vector<DuePayment> out;
  auto rows = c.query("SELECT id, customer_id, amount, payment_method, note, user_id, created_at "
                      "FROM due_payments WHERE store_id = ? AND customer_id = ? ORDER BY id DESC",
                      {store, customer});
  while (rows.next())
    out.push_back({rows.integer("id"), rows.integer("customer_id"), rows.real("amount"),
                   rows.text("payment_method"), rows.text("note"), rows.optional_integer("user_id"),
                   rows.text("created_at")});
  return out;
}

} // namespace vesk::cloud::storage
