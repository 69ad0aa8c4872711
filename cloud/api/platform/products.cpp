// Every store's products: list, edit, status (block and unblock), delete and bulk.
#include <set>

#include "api/clock.h"
#include "api/input.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/rows.h"
#include "storage/platform/products.h"
#include "storage/products.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// Values are matched exactly, so "active" is refused. The message in check_status spells out the
// same three values, so the two must change together.
const std::set<std::string> kStatuses{"Active", "Blocked", "Inactive"};

// Callers pass the entry they loaded before their change, so after a rename the audit line still
// shows the old name next to the id.
std::string label(const sp::CatalogueEntry &e) {
  return "Product '" + e.product.name + "' (#" + std::to_string(e.product.id) + ") of store '" +
         e.store_name + "'";
}

// Adds to the caller's error list instead of answering itself, which lets the full form and the
// status route share it.
void check_status(const std::string &status, Errors &errors) {
  if (!kStatuses.count(status))
    errors.add("status", "The status must be Active, Blocked or Inactive.");
}

// The form over the stored product: name, prices, stock, barcode, SKU and status.
storage::ProductFields read_form(const json &b, const storage::Product &current, Errors &errors) {
  // Starting from the stored product makes the update partial: whatever the body leaves out goes
  // back to storage unchanged.
  storage::ProductFields f = current;
  for (auto [key, target] : {std::pair{"name", &f.name},
                             {"barcode", &f.barcode},
                             {"sku", &f.sku},
                             {"status", &f.status}}) {
    // The key's presence is enough, so an empty text replaces the stored one. That is how a
    // barcode or SKU is cleared, while an empty name or status fails the checks below.
    if (b.contains(key))
      *target = input::text(b, key);
    // The limit counts bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    if (target->size() > 255)
      errors.add(key, std::string("The ") + key + " is too long.");
  }
  if (f.name.empty())
    errors.add("name", "The name field is required.");
  check_status(f.status, errors);
  for (auto [key, target] : {std::pair{"price", &f.price}, {"cost_price", &f.cost_price}}) {
    // Unlike the text fields, a price that does not count as given leaves the stored amount alone
    // instead of clearing it.
    if (!input::given(b, key))
      continue;
    if (auto value = money::field(b, key))
      *target = *value;
    else
      errors.add(key, std::string("The ") + key + " must be an amount from 0 to 1e12.");
  }
  // Stock is read as a plain number, not through money::field, and only borrows its upper bound
  // from the money limit.
  if (input::given(b, "stock")) {
    auto stock = input::number(b, "stock");
    if (!stock || *stock < 0 || *stock > money::kMaxAmount)
      errors.add("stock", "The stock must be a number from 0 to 1e12.");
    else
      f.stock = *stock;
  }
  return f;
}

// Sets the status and records it; nothing when it already has it.
void change_status(Call &call, storage::Connection &c, const sp::CatalogueEntry &e,
                   const std::string &status) {
  if (e.product.status == status)
    return;
  sp::set_product_status(c, e.store_id, e.product.id, status, clock::now_iso());
  // `e` was read before the write, so its status is still the old one here.
  audit::record(call, c, "PRODUCT_STATUS_CHANGED",
                label(e) + " status '" + e.product.status + "' -> '" + status + "'", e.store_id);
}

// The entry has to be loaded before the deletion, because the audit line takes the product's name
// and store from it afterwards.
void remove_product(Call &call, storage::Connection &c, const sp::CatalogueEntry &e) {
  storage::delete_product(c, e.store_id, e.product.id, call.settings.now_seconds());
  audit::record(call, c, "PRODUCT_DELETED", label(e) + " deleted", e.store_id);
}

http::Response list(Call &call) {
  // read_list gives either a finished refusal or the parsed request. The refusal must be ruled out
  // first, as std::get would throw on it.
  auto request = read_list(call);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  IdFilter store = query_id(call, "store_id");
  if (!store.valid)
    return bad_filter("store_id");
  auto conn = call.db.connection();
  auto found = sp::list_catalogue(*conn, {store.id, call.query("status")}, req);
  json data = json::array();
  for (const auto &entry : found.rows)
    data.push_back(product_row(entry));
  return listed(std::move(data), found.total, req);
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  // Lookup, barcode check and write share one transaction, so the barcode is checked against the
  // same state that is then changed. The early returns all come before the first write and leave
  // the product untouched.
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto entry = sp::find_catalogue_entry(c, *id);
    if (!entry)
      return not_found("Product");
    Errors errors;
    storage::ProductFields fields = read_form(call.body, entry->product, errors);
    // Only a new, non-empty barcode is looked up: products without one do not clash with each
    // other, and saving an unchanged one needs no query.
    if (!fields.barcode.empty() && fields.barcode != entry->product.barcode &&
        storage::barcode_holder(c, entry->store_id, fields.barcode, *id))
      errors.add("barcode", "Another product of this store has this barcode.");
    if (!errors.empty())
      return invalid(errors);
    storage::update_product(c, entry->store_id, *id, fields, clock::now_iso());
    audit::record(call, c, "PRODUCT_UPDATED", label(*entry) + " updated", entry->store_id);
    // `entry` still holds the state before the update. A request that changes price and status
    // therefore leaves two records, and one that changes only the price leaves one.
    if (fields.status != entry->product.status)
      audit::record(call, c, "PRODUCT_STATUS_CHANGED",
                    label(*entry) + " status '" + entry->product.status + "' -> '" + fields.status +
                        "'",
                    entry->store_id);
    // The row is read again through the same connection, since `entry` would answer with the old
    // values.
    return ok({{"product", product_row(*sp::find_catalogue_entry(c, *id))},
               {"message", "Product updated successfully"}});
  });
}

http::Response set_status(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  std::string status = input::text(call.body, "status");
  Errors errors;
  // The status is checked before the transaction opens, so a bad status on an unknown id gets the
  // validation errors, not "not found".
  check_status(status, errors);
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto entry = sp::find_catalogue_entry(c, *id);
    if (!entry)
      return not_found("Product");
    // Blocking a product that is already blocked writes and records nothing, yet still answers
    // with success.
    change_status(call, c, *entry, status);
    return ok({{"message", "Product status updated to " + status}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto entry = sp::find_catalogue_entry(c, *id);
    if (!entry)
      return not_found("Product");
    remove_product(call, c, *entry);
    return ok({{"message", "Product deleted successfully"}});
  });
}

http::Response bulk(Call &call) {
  return bulk_action(call, "products", {"activate", "block", "delete"}, "product",
                     [&](storage::Connection &c, const std::string &action, int64_t id) {
                       auto entry = sp::find_catalogue_entry(c, id);
                       // Everything but "delete" falls to the other branch, where whatever is not
                       // "block" becomes "Active". A new action in the list above needs its own
                       // branch here.
                       if (action == "delete")
                         remove_product(call, c, *entry);
                       else
                         change_status(call, c, *entry, action == "block" ? "Blocked" : "Active");
                     });
}

} // namespace

// The bulk path is the only POST here, so "bulk" does not compete with the ":id" routes, which are
// PUT and DELETE.
void add_product_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/products", {Access::Operator, list});
  routes.add("POST", "/v1/superadmin/products/bulk", {Access::Operator, bulk});
  routes.add("PUT", "/v1/superadmin/products/:id", {Access::Operator, update});
  routes.add("PUT", "/v1/superadmin/products/:id/status", {Access::Operator, set_status});
  routes.add("DELETE", "/v1/superadmin/products/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
