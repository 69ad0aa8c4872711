// Product catalogue: list with filters, create, update, delete and stock count.
#include "storage/products.h"
#include "api/catalogue_records.h"
#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/json_text.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "security/credentials.h"
#include "storage/catalogue_changes.h"
#include "storage/classification.h"

namespace vesk::cloud::api {

namespace {

// Goes into the filter as stock_at_most. It is a double because stock itself is one, so fractional
// quantities compare correctly.
constexpr double kLowStock = 5;

} // namespace

// The single definition of a product's JSON shape. The list streams through it directly and
// load_product parses its output, so a key added or renamed here changes the list, show, create,
// update and stock answers together.
void write_product(JsonText &w, const storage::Product &p) {
  // A missing id is written as an empty string, while the nested category and brand objects below
  // become null.
  auto optional_id = [&](const std::optional<int64_t> &id) { id ? w.integer(*id) : w.string(""); };
  // The object needs both parts: an id whose name is absent gives null here, though the plain id
  // key still carries the number.
  auto named = [&](const std::optional<int64_t> &id, const std::optional<std::string> &name) {
    if (!id || !name)
      return w.null();
    w.begin_object();
    w.key("id"), w.integer(*id);
    w.key("name"), w.string(*name);
    w.end_object();
  };
  w.begin_object();
  w.key("id"), w.integer(p.id);
  w.key("name"), w.string(p.name);
  w.key("category_id"), optional_id(p.category_id);
  w.key("brand_id"), optional_id(p.brand_id);
  w.key("sku"), w.string(p.sku);
  w.key("barcode"), w.string(p.barcode);
  w.key("hsn_code"), w.string(p.hsn_code);
  // Prices are integers in hundredths. The cast must come before the division: 12345 gives 123.45,
  // whereas integer division would give 123.
  w.key("price"), w.number(static_cast<double>(p.price) / 100);
  w.key("cost_price"), w.number(static_cast<double>(p.cost_price) / 100);
  w.key("tax_percent"), w.number(p.tax_percent);
  w.key("stock"), w.number(p.stock);
  w.key("unit"), w.string(p.unit);
  w.key("status"), w.string(p.status);
  w.key("category"), named(p.category_id, p.category_name);
  w.key("brand"), named(p.brand_id, p.brand_name);
  w.end_object();
}

namespace {

// The whole filtered list; a store may hold 100,000 products, so the answer is written as text
// row by row instead of being built as a document first. `revision` is the catalogue revision
// read before the list: a till that stores it asks for the changes after it next time.
http::Response list(Call &call) {
  storage::ProductFilter filter;
  filter.search = input::trim(call.query("search"));
  for (auto [key, target] :
       {std::pair{"category_id", &filter.category_id}, std::pair{"brand_id", &filter.brand_id}}) {
    std::string value = call.query(key);
    if (value.empty())
      continue;
    // The query text is wrapped in a one-key object so that it passes through the same parser as
    // ids in a body. A value that is not a valid id becomes -1, which keeps the filter set;
    // skipping it would widen the answer to products of every category or brand.
    input::Reference ref = input::reference(json{{key, value}}, key);
    *target = ref.valid ? ref.id : -1;
  }
  // Any text except "0" switches the filter on; an absent or empty parameter leaves it off.
  if (!call.query("low_stock").empty() && call.query("low_stock") != "0")
    filter.stock_at_most = kLowStock;

  http::Response response;
  // Reserves 1,048,576 bytes so that a long list does not keep regrowing the string. The writer
  // appends into this same string, so the response has to outlive it.
  response.text.reserve(1 << 20);
  JsonText w(response.text);
  w.begin_object();
  w.key("status"), w.string("success");
  w.key("products"), w.begin_array();
  auto conn = call.db.connection();
  // Read after the rows, the revision could already count a change that landed between the two
  // reads and is missing from the list, and the till would never ask for it. In this order the
  // worst case is receiving a change twice.
  const int64_t revision = storage::catalogue_revision(*conn, call.store_id()).revision;
  storage::for_each_product(*conn, call.store_id(), filter,
                            [&](const storage::Product &p) { write_product(w, p); });
  w.end_array();
  w.key("revision"), w.integer(revision);
  w.end_object();
  return response;
}

// One product in the same shape as the list's entries.
json load_product(storage::Connection &conn, int64_t store, int64_t id) {
  // The lookup includes the store, and a product that is not found gives JSON null, which show
  // turns into a 404.
  auto product = storage::find_product(conn, store, id);
  if (!product)
    return nullptr;
  std::string text;
  JsonText w(text);
  write_product(w, *product);
  return json::parse(text);
}

// The fields a create or update writes, read and checked from the body.
using ProductInput = storage::ProductFields;

// The store is part of the lookup, so an id that exists only in another store counts as not owned.
bool owned(storage::Connection &conn, storage::Classification kind, int64_t store, int64_t id) {
  return storage::find_class(conn, kind, store, id).has_value();
}

// `current` is the stored product for an update (fields the body leaves out keep their values).
ProductInput read_input(const json &b, const ProductInput *current, storage::Connection &conn,
                        int64_t store, Errors &errors) {
  // Starts from the stored product or from defaults, then overlays the body. Errors are collected
  // rather than thrown and the result is returned even when there are some, so callers must check
  // errors before storing it.
  ProductInput in = current ? *current : ProductInput{};
  // A key that is present replaces the value even with empty text, which is how an update clears a
  // sku or barcode.
  auto text_field = [&](const char *key, std::string &target) {
    if (b.contains(key))
      target = input::text(b, key);
  };
  // A number the body gives replaces the current value; `high` bounds it.
  auto number_field = [&](const char *key, double high, double &target) {
    if (!input::given(b, key))
      return;
    auto value = input::number(b, key);
    // A refused number leaves the target as it was. The message knows two bounds only: calling
    // this with a bound of 50 would still print 1e12, so a new bound needs its own wording.
    if (!value || *value < 0 || *value > high)
      errors.add(key, std::string("The ") + key + " must be a number from 0 to " +
                          (high == 100 ? "100." : "1e12."));
    else
      target = *value;
  };
  auto money_field = [&](const char *key, int64_t &target) {
    if (!input::given(b, key))
      return;
    if (auto value = money::field(b, key))
      target = *value;
    else
      errors.add(key, std::string("The ") + key + " must be an amount from 0 to 1e12.");
  };
  text_field("name", in.name);
  // Tests the merged value: an update that omits the name passes with the stored one, while one
  // that sends an empty name is refused.
  if (in.name.empty())
    errors.add("name", "The name field is required.");
  if (in.name.size() > 255)
    errors.add("name", "The name may not be longer than 255 characters.");
  text_field("sku", in.sku);
  text_field("barcode", in.barcode);
  text_field("hsn_code", in.hsn_code);
  text_field("unit", in.unit);
  if (in.unit.empty())
    in.unit = "Pcs";
  text_field("status", in.status);
  if (in.status.empty())
    in.status = "Active";
  for (auto [key, value] : {std::pair{"sku", &in.sku},
                            {"barcode", &in.barcode},
                            {"hsn_code", &in.hsn_code},
                            {"unit", &in.unit},
                            {"status", &in.status}})
    if (value->size() > 255)
      errors.add(key, "This field is too long.");
  // Required on create only; an update without a price keeps the stored one.
  if (!current && !input::given(b, "price"))
    errors.add("price", "The price field is required.");
  money_field("price", in.price);
  // purchase_price is an alternative name, read only when cost_price is not given. With neither,
  // money_field returns early and the cost stays unchanged. An error is reported under the name
  // that was chosen.
  money_field(input::given(b, "cost_price") || !input::given(b, "purchase_price")
                  ? "cost_price"
                  : "purchase_price",
              in.cost_price);
  number_field("tax_percent", 100, in.tax_percent);
  number_field("stock", money::kMaxAmount, in.stock);
  for (auto [key, kind, target] :
       {std::tuple{"category_id", storage::Classification::Category, &in.category_id},
        std::tuple{"brand_id", storage::Classification::Brand, &in.brand_id}}) {
    // Leaving the key out keeps the current link, but a key that holds no reference clears it.
    // That is why the target is reset before the reference is looked at.
    if (!b.contains(key))
      continue;
    *target = std::nullopt;
    input::Reference ref = input::reference(b, key);
    if (!ref.present)
      continue;
    if (!ref.valid || !owned(conn, kind, store, ref.id))
      errors.add(key, std::string("The selected ") + key + " is invalid.");
    else
      *target = ref.id;
  }
  return in;
}

// Draws 12-digit codes, with no leading zero, until one is unused in this store. Call it inside
// the write that inserts the product, as create does.
std::string new_barcode(storage::Connection &conn, int64_t store) {
  for (;;) {
    std::string code = std::to_string(security::random_between(100000000000ULL, 999999999999ULL));
    if (!storage::barcode_holder(conn, store, code, 0))
      return code;
  }
}

// A barcode is what the counter scans, so two products of a store never share one; the refusal
// names the product that has it, so the person can find it.
void check_barcode(storage::Connection &c, int64_t store, const std::string &barcode,
                   int64_t except_id, Errors &errors) {
  // Products without a barcode must not clash with each other, so empty text is not looked up.
  if (barcode.empty())
    return;
  // An update passes its own id as the exception, so saving a product with its barcode unchanged
  // is not refused; create passes 0.
  if (auto holder = storage::barcode_holder(c, store, barcode, except_id))
    errors.add("barcode", "The barcode " + barcode + " is already used by \"" + *holder + "\".");
}

http::Response create(Call &call) {
  return call.db.write([&](storage::Connection &c) -> http::Response {
    Errors errors;
    ProductInput in = read_input(call.body, nullptr, c, call.store_id(), errors);
    check_barcode(c, call.store_id(), in.barcode, 0, errors);
    if (!errors.empty())
      return invalid(errors);
    // Scanning needs a code on every item; one is made when the form gave neither code.
    if (in.barcode.empty() && in.sku.empty())
      in.barcode = new_barcode(c, call.store_id());
    int64_t id = storage::insert_product(c, call.store_id(), in, clock::now_iso());
    json product = load_product(c, call.store_id(), id);
    return created({{"product", product}, {"message", "Product created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Loaded inside the write callback, so the values that omitted fields fall back to come
    // through the same connection that stores the result.
    auto current = storage::find_product(c, call.store_id(), *id);
    if (!current)
      return not_found("Product");
    Errors errors;
    ProductInput in = read_input(call.body, &*current, c, call.store_id(), errors);
    check_barcode(c, call.store_id(), in.barcode, *id, errors);
    if (!errors.empty())
      return invalid(errors);
    storage::update_product(c, call.store_id(), *id, in, clock::now_iso());
    // current still holds the values from before the update. A body that changes "Active" to
    // "Inactive" is recorded; one that omits the status compares equal and leaves no entry.
    if (in.status != current->status)
      audit::record(call, c, "PRODUCT_STATUS_CHANGED",
                    "Product '" + in.name + "' (#" + std::to_string(*id) + ") status '" +
                        current->status + "' -> '" + in.status + "'");
    return ok({{"product", load_product(c, call.store_id(), *id)},
               {"message", "Product updated successfully"}});
  });
}

http::Response set_stock(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  // Checked before the write begins, so bad input never starts one. Unlike in update, a missing
  // stock is an error here.
  auto stock = input::number(call.body, "stock");
  if (!stock || *stock < 0 || *stock > money::kMaxAmount) {
    Errors errors;
    errors.add("stock", "The stock must be a number from 0 to 1e12.");
    return invalid(errors);
  }
  return call.db.write([&](storage::Connection &c) -> http::Response {
    if (!storage::set_product_stock(c, call.store_id(), *id, *stock, clock::now_iso()))
      return not_found("Product");
    return ok(
        {{"product", load_product(c, call.store_id(), *id)}, {"message", "Product stock updated"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    if (!storage::delete_product(c, call.store_id(), *id, call.settings.now_seconds()))
      return not_found("Product");
    return ok({{"message", "Product deleted successfully"}});
  });
}

http::Response show(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  auto conn = call.db.connection();
  json product = load_product(*conn, call.store_id(), *id);
  // Covers both an unknown id and a product of another store.
  if (product.is_null())
    return not_found("Product");
  return ok({{"product", product}});
}

} // namespace

// The handlers do not check roles themselves, so the access level given here decides: deleting
// needs StoreAdmin, the rest StoreUser.
void add_product_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/products", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/products", {Access::StoreUser, create});
  routes.add("GET", "/v1/vendor/products/:id", {Access::StoreUser, show});
  routes.add("PUT", "/v1/vendor/products/:id", {Access::StoreUser, update});
  routes.add("DELETE", "/v1/vendor/products/:id", {Access::StoreAdmin, remove});
  routes.add("PATCH", "/v1/vendor/products/:id/stock", {Access::StoreUser, set_stock});
}

} // namespace vesk::cloud::api
