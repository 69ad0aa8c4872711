// Customers and their credit ("khata"): list with summary, create, update, delete, due collection,
// ledger and WhatsApp reminders.
#include "api/customers.h"

#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/input.h"
#include "api/messages.h"
#include "api/records.h"

namespace vesk::cloud::api {

namespace {

constexpr const char *kSelect = "SELECT id, name, phone, email, address, total_due, total_spent, "
                                "created_at FROM customers WHERE store_id = ?";

json customer_from(const storage::Statement &row) {
  return {{"id", row.integer(0)},       {"name", row.text(1)},      {"phone", row.text(2)},
          {"email", row.text(3)},       {"address", row.text(4)},   {"total_due", row.real(5)},
          {"total_spent", row.real(6)}, {"created_at", row.text(7)}};
}

http::Response list(Call &call) {
  std::string sql = kSelect;
  std::vector<storage::Value> params{call.store_id()};
  if (std::string search = call.query("search"); !search.empty()) {
    sql += " AND (name LIKE ? ESCAPE '\\' OR phone LIKE ? ESCAPE '\\' OR email LIKE ? ESCAPE '\\')";
    std::string pattern = input::like_pattern(search);
    params.insert(params.end(), {pattern, pattern, pattern});
  }
  std::string has_due = call.query("has_due");
  if (!has_due.empty() && has_due != "0" && has_due != "false")
    sql += " AND total_due > 0";
  sql += " ORDER BY name COLLATE NOCASE, id";

  json customers = json::array();
  double outstanding = 0;
  int with_due = 0;
  auto conn = call.db.connection();
  auto rows = conn->query(sql, params);
  while (rows.next()) {
    json customer = customer_from(rows);
    double due = customer["total_due"];
    outstanding += due;
    if (due > 0)
      ++with_due;
    customers.push_back(std::move(customer));
  }
  outstanding = input::cents(outstanding);
  json summary = {{"total_outstanding_due", outstanding},
                  {"total_due", messages::money(outstanding)},
                  {"customers_with_due", with_due},
                  {"total_customers", customers.size()},
                  {"active_customers", customers.size()}};
  return ok({{"customers", std::move(customers)}, {"summary", std::move(summary)}});
}

struct CustomerInput {
  std::string name, phone, email, address;
};

CustomerInput read_input(const json &b, const json &current, Errors &errors) {
  auto field = [&](const char *key) {
    if (b.contains(key))
      return input::text(b, key);
    return current.is_object() ? current[key].get<std::string>() : std::string();
  };
  CustomerInput in{field("name"), field("phone"), field("email"), field("address")};
  if (in.name.empty())
    errors.add("name", "The name field is required.");
  for (auto [key, value] :
       {std::pair{"name", &in.name}, {"phone", &in.phone}, {"email", &in.email}})
    if (value->size() > 255)
      errors.add(key, "This field is too long.");
  if (in.address.size() > 1000)
    errors.add("address", "The address is too long.");
  return in;
}

http::Response create(Call &call) {
  Errors errors;
  CustomerInput in = read_input(call.body, nullptr, errors);
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    c.run("INSERT INTO customers (store_id, name, phone, email, address, created_at) VALUES (?, ?, "
          "?, ?, ?, ?)",
          {call.store_id(), in.name, in.phone, in.email, in.address, clock::now_iso()});
    json customer = load_customer(c, call.store_id(), c.last_insert_id());
    return created({{"customer", customer}, {"message", "Customer created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    json current = load_customer(c, call.store_id(), *id);
    if (current.is_null())
      return not_found("Customer");
    Errors errors;
    CustomerInput in = read_input(call.body, current, errors);
    if (!errors.empty())
      return invalid(errors);
    c.run("UPDATE customers SET name = ?, phone = ?, email = ?, address = ? WHERE id = ? AND "
          "store_id = ?",
          {in.name, in.phone, in.email, in.address, *id, call.store_id()});
    return ok({{"customer", load_customer(c, call.store_id(), *id)},
               {"message", "Customer updated successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    if (c.run("DELETE FROM customers WHERE id = ? AND store_id = ?", {*id, call.store_id()}) == 0)
      return not_found("Customer");
    // Past orders keep the name and phone they were sold under.
    c.run("UPDATE orders SET customer_id = NULL WHERE customer_id = ? AND store_id = ?",
          {*id, call.store_id()});
    return ok({{"message", "Customer deleted successfully"}});
  });
}

http::Response collect_due(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  auto amount = input::number(call.body, "amount");
  std::string method = input::text(call.body, "payment_method");
  if (method.empty())
    method = "Cash";
  std::string note = input::text(call.body, "note");
  Errors errors;
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be a number above 0.");
  if (method.size() > 64)
    errors.add("payment_method", "The payment method is too long.");
  if (!errors.empty())
    return invalid(errors);
  double paid = input::cents(*amount);

  return call.db.write([&](storage::Connection &c) -> http::Response {
    json customer = load_customer(c, call.store_id(), *id);
    if (customer.is_null())
      return not_found("Customer");
    double due = input::cents(std::max(0.0, customer["total_due"].get<double>() - paid));
    c.run("UPDATE customers SET total_due = ? WHERE id = ?", {due, *id});
    c.run("INSERT INTO due_payments (store_id, customer_id, amount, payment_method, note, user_id, "
          "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
          {call.store_id(), *id, paid, method, note, call.who.user_id, clock::now_iso()});
    if (method == "Cash")
      drawer::record(c, call.store_id(), call.who.user_id, "in",
                     "Due collected from " + customer["name"].get<std::string>(), paid,
                     clock::today());
    customer["total_due"] = due;
    json store = store_record(c, call.store_id());
    std::string cur = store["currency"];
    std::string text = "Payment of " + cur + " " + messages::money(paid) + " received by " +
                       store["name"].get<std::string>() + ". Remaining due: " + cur + " " +
                       messages::money(due) + ". Thank you!";
    return ok({{"message", "Due collected successfully"},
               {"customer", customer},
               {"whatsapp_url",
                messages::chat_link(call.settings.whatsapp_chat_url, customer["phone"], text)}});
  });
}

// The customer the path names, within the caller's store; null when there is none.
json path_customer(Call &call, storage::Connection &c) {
  auto id = call.path_id();
  return id ? load_customer(c, call.store_id(), *id) : json(nullptr);
}

http::Response ledger(Call &call) {
  auto conn = call.db.connection();
  json customer = path_customer(call, *conn);
  if (customer.is_null())
    return not_found("Customer");
  const int64_t id = customer["id"].get<int64_t>();
  json orders = json::array(), payments = json::array();
  {
    auto rows = conn->query("SELECT id, date, inv_id, amount, paid, due FROM orders WHERE store_id "
                            "= ? AND customer_id = ? ORDER BY created_at DESC, id DESC",
                            {call.store_id(), id});
    while (rows.next())
      orders.push_back({{"id", rows.integer(0)},
                        {"date", rows.text(1)},
                        {"inv_id", rows.text(2)},
                        {"amount", messages::money(rows.real(3))},
                        {"paid", messages::money(rows.real(4))},
                        {"due", messages::money(rows.real(5))}});
  }
  auto rows = conn->query("SELECT id, substr(created_at, 1, 10), payment_method, note, amount FROM "
                          "due_payments WHERE store_id = ? AND customer_id = ? ORDER BY id DESC",
                          {call.store_id(), id});
  while (rows.next())
    payments.push_back({{"id", rows.integer(0)},
                        {"date", rows.text(1)},
                        {"payment_method", rows.text(2)},
                        {"note", rows.text(3)},
                        {"amount", messages::money(rows.real(4))}});
  return ok(
      {{"customer", customer}, {"orders", std::move(orders)}, {"payments", std::move(payments)}});
}

http::Response reminder(Call &call) {
  auto conn = call.db.connection();
  json customer = path_customer(call, *conn);
  if (customer.is_null())
    return not_found("Customer");
  json store = store_record(*conn, call.store_id());
  std::string text = messages::reminder_message(store, customer);
  return ok({{"message", text},
             {"whatsapp_url",
              messages::chat_link(call.settings.whatsapp_chat_url, customer["phone"], text)}});
}

} // namespace

json load_customer(storage::Connection &c, int64_t store, int64_t id) {
  auto row = c.query(std::string(kSelect) + " AND id = ?", {store, id});
  return row.next() ? customer_from(row) : json(nullptr);
}

void add_customer_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/customers", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/customers", {Access::StoreUser, create});
  routes.add("PUT", "/v1/vendor/customers/:id", {Access::StoreUser, update});
  routes.add("DELETE", "/v1/vendor/customers/:id", {Access::StoreUser, remove});
  routes.add("POST", "/v1/vendor/customers/:id/collect-due", {Access::StoreUser, collect_due});
  routes.add("GET", "/v1/vendor/customers/:id/ledger", {Access::StoreUser, ledger});
  routes.add("GET", "/v1/vendor/customers/:id/whatsapp-reminder", {Access::StoreUser, reminder});
}

} // namespace vesk::cloud::api
