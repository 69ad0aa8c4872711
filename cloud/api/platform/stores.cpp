// The platform's stores: list, create, update, delete, bulk status and removal, and one store's
// detail with its figures and records.
#include <regex>
#include <set>

#include "api/clock.h"
#include "api/input.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/pins.h"
#include "api/platform/platform_settings.h"
#include "api/platform/rows.h"
#include "api/records.h"
#include "storage/dashboard.h"
#include "storage/platform/stores.h"
#include "storage/users.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// Matched exactly. The message in read_form lists the same five values, so both must change
// together.
const std::set<std::string> kStatuses{"Active", "Blocked", "Inactive", "Pending", "Suspended"};
// Orders with these statuses are the store's returns.
const std::vector<std::string> kReturnStatuses{"Returned", "Refunded"};
// The store detail's lists hold at most this many records each (its figures count all).
constexpr int64_t kDetailRows = 500;

// The form's changes to a store: its columns, settings fields and PIN.
struct StoreForm {
  // `store` is a full copy with the form's changes applied, while `settings` holds only the
  // settings the body touches, for overlay to merge later.
  storage::Store store;
  json settings = json::object();
  std::optional<std::string> pin = std::nullopt;
};

// Reads the form over `current` (fields the body leaves out keep their values).
StoreForm read_form(const json &b, const storage::Store &current, Errors &errors) {
  static const std::regex email_form(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
  // The copy also carries over the id, settings and secrets, which the form does not read from the
  // body as columns; update relies on that.
  StoreForm form{current};
  storage::Store &s = form.store;
  // Each limit counts bytes, so text outside ASCII reaches it with fewer characters.
  for (auto [key, target, limit] : {std::tuple{"name", &s.name, size_t{255}},
                                    {"email", &s.email, size_t{255}},
                                    {"phone", &s.phone, size_t{64}},
                                    {"address", &s.address, size_t{1000}},
                                    {"currency", &s.currency, size_t{16}},
                                    {"status", &s.status, size_t{32}}}) {
    if (b.contains(key))
      *target = input::text(b, key);
    if (target->size() > limit)
      errors.add(key, std::string("The ") + key + " is too long.");
  }
  if (s.name.empty())
    errors.add("name", "The store name is required.");
  // A store may go without an email, so only a non-empty one is checked.
  if (!s.email.empty() && !std::regex_match(s.email, email_form))
    errors.add("email", "The email must be a valid email address.");
  // Covers both a new store without a currency and an update that blanks it, so an empty currency
  // does not reach storage.
  if (s.currency.empty())
    s.currency = "₹";
  if (!kStatuses.count(s.status))
    errors.add("status", "The status must be Active, Blocked, Inactive, Pending or Suspended.");
  // There are three cases: a given value must be from 0 to 100, a key present without a value sets
  // the VAT to 0, and a missing key leaves the stored VAT alone.
  if (input::given(b, "vat_percent")) {
    auto vat = input::number(b, "vat_percent");
    if (!vat || *vat < 0 || *vat > 100)
      errors.add("vat_percent", "The VAT must be a number from 0 to 100.");
    else
      form.settings["vat_percent"] = *vat;
  } else if (b.contains("vat_percent")) {
    form.settings["vat_percent"] = 0;
  }
  for (const char *key : {"receipt_header", "receipt_footer"}) {
    if (!b.contains(key))
      continue;
    // An empty text is kept as a change: on update it clears the stored one, while create puts the
    // platform's default in its place.
    std::string text = input::text(b, key);
    if (text.size() > 4000)
      errors.add(key, "This field is too long.");
    form.settings[key] = text;
  }
  std::string pin = input::text(b, "pin");
  // A blank PIN is no error. Update then keeps the stored PIN, and create draws a random one.
  if (!pin.empty()) {
    if (!pins::valid(pin))
      errors.add("pin", "The PIN must be 4 to 8 digits.");
    form.pin = pin;
  }
  return form;
}

// The stored JSON document with the given top-level fields replaced.
std::string overlay(const std::string &stored, const json &changes) {
  // Stored text that is unreadable or not an object starts over as an empty object, so the merge
  // below still has something to work on.
  json document = json::parse(stored, nullptr, false);
  if (!document.is_object())
    document = json::object();
  // Only the named keys change: {"vat_percent": 5, "x": 1} with {"vat_percent": 0} keeps "x". A
  // null in the changes would delete its key, but read_form puts none there.
  document.merge_patch(changes);
  return document.dump();
}

// What changed between two versions of a store, for the audit trail.
std::string changes(const storage::Store &before, const storage::Store &after, bool pin_changed) {
  // Builds one line such as "name 'A' -> 'B'; PIN changed", with the separator added only once
  // something is already in it.
  std::string out;
  auto note = [&](const char *field, const std::string &a, const std::string &b) {
    if (a != b)
      out += (out.empty() ? "" : "; ") + std::string(field) + " '" + a + "' -> '" + b + "'";
  };
  note("name", before.name, after.name);
  note("email", before.email, after.email);
  note("phone", before.phone, after.phone);
  note("address", before.address, after.address);
  note("currency", before.currency, after.currency);
  note("status", before.status, after.status);
  // The settings are compared as stored text, and only the fact of a change is noted, not the
  // values.
  if (before.settings != after.settings)
    out += (out.empty() ? "" : "; ") + std::string("settings changed");
  // The PIN comes in as a flag, so its digits stay out of the audit trail. The flag is set
  // whenever the form gives a PIN, even the same one again.
  if (pin_changed)
    out += (out.empty() ? "" : "; ") + std::string("PIN changed");
  return out.empty() ? "no changes" : out;
}

std::string label(const storage::Store &s) {
  return "Store '" + s.name + "' (#" + std::to_string(s.id) + ")";
}

http::Response list(Call &call) {
  auto request = read_list(call);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  auto conn = call.db.connection();
  auto found = sp::list_stores(*conn, {call.query("status")}, req);
  json data = json::array();
  for (const storage::Store &store : found.rows)
    data.push_back(store_record(store));
  return listed(std::move(data), found.total, req);
}

http::Response create(Call &call) {
  Errors errors;
  storage::Store blank;
  // read_form checks the status even when the body has none, so a blank store without this value
  // would be refused.
  blank.status = "Active";
  StoreForm form = read_form(call.body, blank, errors);
  if (!errors.empty())
    return invalid(errors);
  // Every new store gets a PIN, typed or random, so creation cannot go on without the secret box.
  // Update needs it only when the form brings a PIN.
  if (!call.settings.secret_box)
    return fail(500, "Store PINs cannot be stored.");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto defaults = platform_settings(c);
    // A receipt text that is missing or empty takes the platform's default at this moment. The
    // default is copied into the store, so a later change of the platform setting does not reach
    // this copy.
    for (const char *key : {"receipt_header", "receipt_footer"})
      if (form.settings.value(key, "").empty())
        form.settings[key] = defaults[key];
    storage::Store &s = form.store;
    s.settings = overlay("{}", form.settings);
    s.secrets = pins::with_store_pin(call.settings, "{}", form.pin.value_or(pins::random_pin()));
    s.created_at = clock::now_iso();
    // The id exists only after the insert, and the audit line and the answer below both need it.
    s.id = storage::insert_store(c, s);
    audit::record(call, c, "STORE_CREATED", label(s) + " created by the platform operator", s.id);
    return created({{"store", store_record(c, s.id)}, {"message", "Store created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Store");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto current = storage::find_store(c, *id);
    if (!current)
      return not_found("Store");
    Errors errors;
    StoreForm form = read_form(call.body, *current, errors);
    if (!errors.empty())
      return invalid(errors);
    if (form.pin && !call.settings.secret_box)
      return fail(500, "Store PINs cannot be stored.");
    storage::Store &s = form.store;
    // Merging into the stored document keeps the settings this form does not know. It must come
    // before the audit line, which compares the old and new settings.
    s.settings = overlay(current->settings, form.settings);
    // Without a PIN in the form, the secrets stay as they were copied from the current store.
    if (form.pin)
      s.secrets = pins::with_store_pin(call.settings, current->secrets, *form.pin);
    sp::update_store(c, s);
    // A status other than "Active" also signs the store's users out at once.
    if (s.status != current->status)
      storage::set_store_status(c, s.id, s.status);
    audit::record(call, c, "STORE_UPDATED",
                  label(s) + " updated: " + changes(*current, s, form.pin.has_value()), s.id);
    return ok({{"store", store_record(c, s.id)}, {"message", "Store updated successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Store");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The store is read before it is deleted because the audit line still needs its name.
    auto store = storage::find_store(c, *id);
    if (!store || !sp::delete_store(c, *id))
      return not_found("Store");
    audit::record(call, c, "STORE_DELETED", label(*store) + " deleted with all of its records",
                  *id);
    return ok({{"message", "Store deleted successfully"}});
  });
}

http::Response bulk(Call &call) {
  // "deactivate" sets the status "Blocked", not "Inactive", although both exist for stores.
  return bulk_action(
      call, "stores", {"activate", "deactivate", "delete"}, "store",
      [&](storage::Connection &c, const std::string &action, int64_t id) {
        // Loaded ahead of either action, so that the audit lines can show the name and the old
        // status after the change.
        auto store = storage::find_store(c, id);
        if (action == "delete") {
          sp::delete_store(c, id);
          audit::record(call, c, "STORE_DELETED",
                        label(*store) + " deleted with all of its records", id);
          return;
        }
        std::string status = action == "activate" ? "Active" : "Blocked";
        // A store already in the target status is skipped without an audit record. One that is
        // "Pending" or "Suspended" is changed by either action.
        if (store->status == status)
          return;
        storage::set_store_status(c, id, status);
        audit::record(call, c, action == "activate" ? "STORE_ACTIVATED" : "STORE_DEACTIVATED",
                      label(*store) + " status '" + store->status + "' -> '" + status + "'", id);
      });
}

http::Response show(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Store");
  auto conn = call.db.connection();
  auto store = storage::find_store(*conn, *id);
  if (!store)
    return not_found("Store");
  json record = store_record(*store);
  // The store's own PIN wins; otherwise the platform's default is opened and shown in its place.
  auto own_pin = pins::store_pin(call.settings, *store);
  std::string fallback = platform_settings(*conn)["default_store_pin"];
  auto pin = own_pin ? own_pin : pins::open(call.settings, fallback);
  record["pin"] = pin ? json(*pin) : json(nullptr);
  // True only when the default is what is shown. With neither PIN readable, the answer has a null
  // PIN and false here.
  record["pin_is_default"] = !own_pin && pin.has_value();
  auto owner = sp::store_owner_name(*conn, *id);
  record["owner"] = owner ? json{{"name", *owner}} : json(nullptr);

  // This limit applies to products, orders, customers and returns. The users are read without it.
  ListRequest rows;
  rows.limit = kDetailRows;
  json users = json::array(), products = json::array(), orders = json::array(),
       customers = json::array(), returns = json::array();
  for (const storage::User &user : storage::store_users(*conn, *id))
    users.push_back(user_row(user, store->name));
  auto catalogue = sp::list_catalogue(*conn, {*id, ""}, rows);
  for (const auto &entry : catalogue.rows)
    products.push_back(product_row(entry));
  auto ledger = sp::list_ledger(*conn, {*id, "", {}, std::nullopt}, rows);
  for (const auto &entry : ledger.rows)
    orders.push_back(order_row(entry));
  auto directory = sp::list_customer_directory(*conn, {*id, false}, rows);
  for (const auto &entry : directory.rows)
    customers.push_back(customer_row(entry));
  // Returns have their own query instead of being picked from `orders`, because that list is cut
  // at the limit and could miss some. A return can therefore appear in both lists.
  auto returned = sp::list_ledger(*conn, {*id, "", kReturnStatuses, std::nullopt}, rows);
  for (const auto &entry : returned.rows)
    returns.push_back(order_row(entry));

  storage::StoreMetrics m = storage::store_metrics(*conn, *id, clock::today(), 5);
  // total_returns takes the query's total, not the list's length: with 620 returns the list holds
  // 500 and the figure says 620.
  json metrics = {{"total_sales", money::to_json(m.total_sales)},
                  {"total_orders", m.total_orders},
                  {"total_products", m.total_products},
                  {"total_customers", m.total_customers},
                  {"total_returns", returned.total},
                  {"total_staff", m.total_staffs},
                  {"total_dues", money::to_json(m.total_dues)}};
  return ok({{"store", std::move(record)},
             {"metrics", std::move(metrics)},
             {"users", std::move(users)},
             {"products", std::move(products)},
             {"orders", std::move(orders)},
             {"customers", std::move(customers)},
             {"returns", std::move(returns)}});
}

} // namespace

// Creating and bulk are both POST but on different fixed paths; the ":id" routes use GET, PUT and
// DELETE, so "bulk" is not taken for an id.
void add_store_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/stores", {Access::Operator, list});
  routes.add("POST", "/v1/superadmin/stores", {Access::Operator, create});
  routes.add("POST", "/v1/superadmin/stores/bulk", {Access::Operator, bulk});
  routes.add("GET", "/v1/superadmin/stores/:id", {Access::Operator, show});
  routes.add("PUT", "/v1/superadmin/stores/:id", {Access::Operator, update});
  routes.add("DELETE", "/v1/superadmin/stores/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
