// Customers and their credit ("khata"): list with summary, create, update, delete, due collection,
// ledger and WhatsApp reminders.
#include "api/customers.h"

#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/input.h"
#include "api/messages.h"
#include "api/money.h"
#include "api/records.h"
#include "storage/catalogue_changes.h"
#include "storage/customers.h"
#include "storage/orders.h"
#include "storage/stores.h"

namespace vesk::cloud::api {

namespace {

// The summary is added up from the same rows the list returns, so a search or has_due filter
// narrows the totals and counts as well as the customers.
http::Response list(Call &call) {
  storage::CustomerFilter filter;
  filter.search = call.query("search");
  std::string has_due = call.query("has_due");
  // A parameter that is present turns the filter on unless it is empty, "0" or "false"; "1" and
  // "true" both do.
  filter.with_due_only = !has_due.empty() && has_due != "0" && has_due != "false";

  json customers = json::array();
  int64_t outstanding = 0;
  int with_due = 0;
  auto conn = call.db.connection();
  // Read before the list, as the product list does.
  const int64_t revision = storage::catalogue_revision(*conn, call.store_id()).revision;
  for (const storage::Customer &c : storage::list_customers(*conn, call.store_id(), filter)) {
    outstanding += c.total_due;
    if (c.total_due > 0)
      ++with_due;
    customers.push_back(customer_json(c));
  }
  // The outstanding sum is sent twice, through money::to_json and as text. The sizes must be taken
  // here, before the list is moved into the answer below.
  json summary = {{"total_outstanding_due", money::to_json(outstanding)},
                  {"total_due", money::text(outstanding)},
                  {"customers_with_due", with_due},
                  {"total_customers", customers.size()},
                  {"active_customers", customers.size()}};
  return ok({{"customers", std::move(customers)},
             {"summary", std::move(summary)},
             {"revision", revision}});
}

using CustomerInput = storage::CustomerFields;

// Serves both create and update. Create passes null as the current record, so a missing key
// becomes empty; update passes the stored record, so a missing key keeps its old value. A body
// with only a phone changes just the phone on update, but fails on create for want of a name.
CustomerInput read_input(const json &b, const json &current, Errors &errors) {
  auto field = [&](const char *key) {
    // Presence decides, not content: a key sent as null or blank counts as given and clears the
    // field, and for the name that ends in the required error.
    if (b.contains(key))
      return input::text(b, key);
    // Reading a key that a const document lacks is undefined in this JSON library, so
    // customer_json must go on writing these four keys as strings.
    return current.is_object() ? current[key].get<std::string>() : std::string();
  };
  CustomerInput in{field("name"), field("phone"), field("email"), field("address")};
  if (in.name.empty())
    errors.add("name", "The name field is required.");
  // The pairs hold pointers into the result, which avoids copying each string just to measure it.
  // The address has its own, larger limit below.
  for (auto [key, value] :
       {std::pair{"name", &in.name}, {"phone", &in.phone}, {"email", &in.email}})
    if (value->size() > 255)
      errors.add(key, "This field is too long.");
  if (in.address.size() > 1000)
    errors.add("address", "The address is too long.");
  return in;
}

// Nothing stored is needed to check a new customer, so bad input is answered before a write
// begins.
http::Response create(Call &call) {
  Errors errors;
  CustomerInput in = read_input(call.body, nullptr, errors);
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    int64_t id = storage::insert_customer(c, call.store_id(), in, clock::now_iso());
    json customer = load_customer(c, call.store_id(), id);
    return created({{"customer", customer}, {"message", "Customer created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  // The checks run inside the write here, unlike in create, because missing fields are filled from
  // the stored record. Reading it in the same write keeps the merge based on the record that is
  // then updated.
  return call.db.write([&](storage::Connection &c) -> http::Response {
    json current = load_customer(c, call.store_id(), *id);
    if (current.is_null())
      return not_found("Customer");
    Errors errors;
    CustomerInput in = read_input(call.body, current, errors);
    if (!errors.empty())
      return invalid(errors);
    storage::update_customer(c, call.store_id(), *id, in);
    return ok({{"customer", load_customer(c, call.store_id(), *id)},
               {"message", "Customer updated successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Looked up first so that an unknown id is answered as not found and not as a conflict or a
    // successful deletion.
    if (!storage::find_customer(c, call.store_id(), *id))
      return not_found("Customer");
    // The ledger needs the customer while anything is owed or any sale names them.
    if (storage::customer_in_books(c, call.store_id(), *id))
      return fail(409, "This customer has dues or sales and cannot be deleted.");
    storage::delete_customer(c, call.store_id(), *id, call.settings.now_seconds());
    return ok({{"message", "Customer deleted successfully"}});
  });
}

// Takes a payment against a customer's credit. The lowered due, the payment row and, for cash, the
// drawer entry belong to one write, so the books and the drawer change together.
http::Response collect_due(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  auto amount = money::field(call.body, "amount");
  std::string method = input::text(call.body, "payment_method");
  // A call that names no method is treated as cash and therefore moves the drawer too.
  if (method.empty())
    method = "Cash";
  std::string note = input::text(call.body, "note");
  Errors errors;
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be a number above 0 and at most 1e12.");
  if (method.size() > 64)
    errors.add("payment_method", "The payment method is too long.");
  if (!errors.empty())
    return invalid(errors);
  int64_t paid = *amount;

  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto customer = storage::find_customer(c, call.store_id(), *id);
    if (!customer)
      return not_found("Customer");
    // The due stops at 0 while the payment keeps its whole amount. Paying 500 against a due of 300
    // leaves 0 owed, with 500 in the payment row. The new due is kept in the customer object,
    // which the message and the answer below use without another read.
    customer->total_due = std::max<int64_t>(0, customer->total_due - paid);
    storage::set_customer_due(c, call.store_id(), *id, customer->total_due);
    storage::insert_due_payment(c, call.store_id(),
                                {0, *id, paid, method, note, call.who.user_id, clock::now_iso()});
    // The match is exact: "Cash" adds to the drawer, while a payment by "Card" leaves the drawer's
    // balance alone.
    if (method == "Cash")
      drawer::record(c, call.store_id(), call.who.user_id, "in",
                     "Due collected from " + customer->name, paid, clock::today());
    // A store that is not found leaves the currency and name empty in the text; the payment still
    // goes through.
    auto store = storage::find_store(c, call.store_id());
    std::string cur = store ? store->currency : "";
    std::string text = "Payment of " + cur + " " + money::text(paid) + " received by " +
                       (store ? store->name : "") + ". Remaining due: " + cur + " " +
                       money::text(customer->total_due) + ". Thank you!";
    return ok({{"message", "Due collected successfully"},
               {"customer", customer_json(*customer)},
               {"whatsapp_url",
                messages::chat_link(call.settings.whatsapp_chat_url, customer->phone, text)}});
  });
}

// The customer the path names, within the caller's store; null when there is none.
json path_customer(Call &call, storage::Connection &c) {
  // A path without a usable id and an id unknown to the store both give null, so the callers need
  // a single check.
  auto id = call.path_id();
  return id ? load_customer(c, call.store_id(), *id) : json(nullptr);
}

// Puts the customer's sales and payments side by side as two separate lists. Their amounts are
// sent as text, whereas the customer record goes through money::to_json.
http::Response ledger(Call &call) {
  auto conn = call.db.connection();
  json customer = path_customer(call, *conn);
  if (customer.is_null())
    return not_found("Customer");
  // The id is taken from the loaded record, which is known to exist in this store by now.
  const int64_t id = customer["id"].get<int64_t>();
  json orders = json::array(), payments = json::array();
  for (const storage::Order &o : storage::customer_orders(*conn, call.store_id(), id))
    orders.push_back({{"id", o.id},
                      {"date", o.date},
                      {"inv_id", o.inv_id},
                      {"amount", money::text(o.amount)},
                      {"paid", money::text(o.paid)},
                      {"due", money::text(o.due)}});
  // A payment's date is the first ten characters of its timestamp: 2026-01-31T09:15:02.125Z
  // becomes 2026-01-31. collect_due stamps payments in UTC, so this is the UTC day and may differ
  // from the shop's own date near midnight.
  for (const storage::DuePayment &p : storage::customer_payments(*conn, call.store_id(), id))
    payments.push_back({{"id", p.id},
                        {"date", p.created_at.substr(0, 10)},
                        {"payment_method", p.payment_method},
                        {"note", p.note},
                        {"amount", money::text(p.amount)}});
  return ok(
      {{"customer", customer}, {"orders", std::move(orders)}, {"payments", std::move(payments)}});
}

// Prepares the reminder's text and chat link and returns both. The handler writes nothing to the
// database, so asking again leaves no trace in the ledger.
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

// These keys are also read inside the program: update takes name, phone, email and address from
// them, ledger the id and reminder the phone. Renaming one breaks those handlers as well as the
// clients.
json customer_json(const storage::Customer &c) {
  return {{"id", c.id},
          {"name", c.name},
          {"phone", c.phone},
          {"email", c.email},
          {"address", c.address},
          {"total_due", money::to_json(c.total_due)},
          {"total_spent", money::to_json(c.total_spent)},
          {"created_at", c.created_at}};
}

// Null stands for "no such customer in this store", and callers must test for it before reading
// any key.
json load_customer(storage::Connection &c, int64_t store, int64_t id) {
  auto customer = storage::find_customer(c, store, id);
  return customer ? customer_json(*customer) : json(nullptr);
}

void add_customer_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/customers", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/customers", {Access::StoreUser, create});
  routes.add("PUT", "/v1/vendor/customers/:id", {Access::StoreUser, update});
  // Deleting asks for StoreAdmin; the other customer routes, taking payments included, are open to
  // StoreUser.
  routes.add("DELETE", "/v1/vendor/customers/:id", {Access::StoreAdmin, remove});
  routes.add("POST", "/v1/vendor/customers/:id/collect-due", {Access::StoreUser, collect_due});
  routes.add("GET", "/v1/vendor/customers/:id/ledger", {Access::StoreUser, ledger});
  routes.add("GET", "/v1/vendor/customers/:id/whatsapp-reminder", {Access::StoreUser, reminder});
}

} // namespace vesk::cloud::api
