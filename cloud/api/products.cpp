// Product catalogue: list with filters, create, update, delete and stock count.
#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/json_text.h"
#include "security/credentials.h"

namespace vesk::cloud::api {

namespace {

constexpr const char *kSelect =
    "SELECT p.id, p.name, p.category_id, p.brand_id, p.sku, p.barcode, p.hsn_code, p.price, "
    "p.cost_price, p.tax_percent, p.stock, p.unit, p.status, c.name, b.name FROM products p "
    "LEFT JOIN categories c ON c.id = p.category_id LEFT JOIN brands b ON "
    "b.id = p.brand_id";
constexpr double kLowStock = 5;

// Writes one product row as product_from() shapes it, straight as JSON text.
void write_product(JsonText &w, const storage::Statement &row) {
  auto optional_id = [&](int col) {
    row.is_null(col) ? w.string("") : w.integer(row.integer(col));
  };
  auto named = [&](int id_col, int name_col) {
    if (row.is_null(id_col))
      return w.null();
    w.begin_object();
    w.key("id"), w.integer(row.integer(id_col));
    w.key("name"), w.string(row.text_view(name_col));
    w.end_object();
  };
  w.begin_object();
  w.key("id"), w.integer(row.integer(0));
  w.key("name"), w.string(row.text_view(1));
  w.key("category_id"), optional_id(2);
  w.key("brand_id"), optional_id(3);
  w.key("sku"), w.string(row.text_view(4));
  w.key("barcode"), w.string(row.text_view(5));
  w.key("hsn_code"), w.string(row.text_view(6));
  w.key("price"), w.number(row.real(7));
  w.key("cost_price"), w.number(row.real(8));
  w.key("tax_percent"), w.number(row.real(9));
  w.key("stock"), w.number(row.real(10));
  w.key("unit"), w.string(row.text_view(11));
  w.key("status"), w.string(row.text_view(12));
  w.key("category"), named(2, 13);
  w.key("brand"), named(3, 14);
  w.end_object();
}

// The whole filtered list; a store may hold 100,000 products, so the answer is written as text
// row by row instead of being built as a document first.
http::Response list(Call &call) {
  std::string sql = std::string(kSelect) + " WHERE p.store_id = ?";
  std::vector<storage::Value> params{call.store_id()};
  if (std::string search = call.query("search"); !search.empty()) {
    sql += " AND (p.name LIKE ? ESCAPE '\\' OR p.barcode LIKE ? ESCAPE '\\' OR p.sku LIKE ? ESCAPE "
           "'\\')";
    std::string pattern = input::like_pattern(search);
    params.insert(params.end(), {pattern, pattern, pattern});
  }
  for (const char *key : {"category_id", "brand_id"}) {
    std::string value = call.query(key);
    if (value.empty())
      continue;
    input::Reference ref = input::reference(json{{key, value}}, key);
    sql += std::string(" AND p.") + key + " = ?";
    params.emplace_back(ref.valid ? ref.id : -1);
  }
  if (!call.query("low_stock").empty() && call.query("low_stock") != "0") {
    sql += " AND p.stock <= ?";
    params.emplace_back(kLowStock);
  }
  sql += " ORDER BY p.id";

  http::Response response;
  response.text.reserve(1 << 20);
  JsonText w(response.text);
  w.begin_object();
  w.key("status"), w.string("success");
  w.key("products"), w.begin_array();
  auto conn = call.db.connection();
  auto rows = conn->query(sql, params);
  while (rows.next())
    write_product(w, rows);
  w.end_array();
  w.end_object();
  return response;
}

// One product in the same shape as the list's entries.
json load_product(storage::Connection &conn, int64_t store, int64_t id) {
  auto row = conn.query(std::string(kSelect) + " WHERE p.id = ? AND p.store_id = ?", {id, store});
  if (!row.next())
    return nullptr;
  std::string text;
  JsonText w(text);
  write_product(w, row);
  return json::parse(text);
}

// The fields a create or update writes, read and checked from the body.
struct ProductInput {
  std::string name, sku, barcode, hsn_code, unit, status;
  double price = 0, cost_price = 0, tax_percent = 0, stock = 0;
  std::optional<int64_t> category_id, brand_id;
};

bool owned(storage::Connection &conn, const char *table, int64_t store, int64_t id) {
  return conn
      .query(std::string("SELECT 1 FROM ") + table + " WHERE id = ? AND store_id = ?", {id, store})
      .next();
}

// `current` is the stored product for an update (fields the body leaves out keep their values).
ProductInput read_input(const json &b, const json &current, storage::Connection &conn,
                        int64_t store, Errors &errors) {
  auto text_or = [&](const char *key, const std::string &fallback) {
    return b.contains(key) ? input::text(b, key) : fallback;
  };
  auto current_text = [&](const char *key) {
    return current.is_object() && current[key].is_string() ? current[key].get<std::string>() : "";
  };
  auto number_field = [&](const char *key, double fallback, bool required) {
    if (!input::given(b, key)) {
      if (required && !current.is_object())
        errors.add(key, std::string("The ") + key + " field is required.");
      return current.is_object() ? current[key].get<double>() : fallback;
    }
    auto value = input::number(b, key);
    if (!value || *value < 0) {
      errors.add(key, std::string("The ") + key + " must be a number of at least 0.");
      return fallback;
    }
    return *value;
  };
  ProductInput in;
  in.name = text_or("name", current_text("name"));
  if (in.name.empty())
    errors.add("name", "The name field is required.");
  if (in.name.size() > 255)
    errors.add("name", "The name may not be longer than 255 characters.");
  in.sku = text_or("sku", current_text("sku"));
  in.barcode = text_or("barcode", current_text("barcode"));
  in.hsn_code = text_or("hsn_code", current_text("hsn_code"));
  in.unit = text_or("unit", current_text("unit"));
  if (in.unit.empty())
    in.unit = "Pcs";
  in.status = text_or("status", current_text("status"));
  if (in.status.empty())
    in.status = "Active";
  in.price = input::cents(number_field("price", 0, true));
  in.cost_price = input::cents(input::given(b, "cost_price") || !input::given(b, "purchase_price")
                                   ? number_field("cost_price", 0, false)
                                   : number_field("purchase_price", 0, false));
  in.tax_percent = number_field("tax_percent", 0, false);
  in.stock = input::given(b, "stock") ? number_field("stock", 0, false)
                                      : (current.is_object() ? current["stock"].get<double>() : 0);
  for (auto [key, table, target] : {std::tuple{"category_id", "categories", &in.category_id},
                                    std::tuple{"brand_id", "brands", &in.brand_id}}) {
    if (!b.contains(key)) {
      if (current.is_object() && current[key].is_number())
        *target = current[key].get<int64_t>();
      continue;
    }
    input::Reference ref = input::reference(b, key);
    if (!ref.present)
      continue;
    if (!ref.valid || !owned(conn, table, store, ref.id))
      errors.add(key, std::string("The selected ") + key + " is invalid.");
    else
      *target = ref.id;
  }
  return in;
}

bool barcode_taken(storage::Connection &conn, int64_t store, const std::string &barcode,
                   int64_t except_id) {
  return conn
      .query("SELECT 1 FROM products WHERE store_id = ? AND barcode = ? AND id != ?",
             {store, barcode, except_id})
      .next();
}

std::string new_barcode(storage::Connection &conn, int64_t store) {
  for (;;) {
    std::string code = std::to_string(security::random_between(100000000000ULL, 999999999999ULL));
    if (!barcode_taken(conn, store, code, 0))
      return code;
  }
}

http::Response create(Call &call) {
  return call.db.write([&](storage::Connection &c) -> http::Response {
    Errors errors;
    ProductInput in = read_input(call.body, nullptr, c, call.store_id(), errors);
    if (!in.barcode.empty() && barcode_taken(c, call.store_id(), in.barcode, 0))
      errors.add("barcode", "The barcode has already been taken.");
    if (!errors.empty())
      return invalid(errors);
    // Scanning needs a code on every item; one is made when the form gave neither code.
    if (in.barcode.empty() && in.sku.empty())
      in.barcode = new_barcode(c, call.store_id());
    std::string now = clock::now_iso();
    c.run("INSERT INTO products (store_id, name, category_id, brand_id, sku, barcode, hsn_code, "
          "price, cost_price, tax_percent, stock, unit, status, created_at, updated_at) VALUES (?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {call.store_id(), in.name, in.category_id, in.brand_id, in.sku, in.barcode, in.hsn_code,
           in.price, in.cost_price, in.tax_percent, in.stock, in.unit, in.status, now, now});
    json product = load_product(c, call.store_id(), c.last_insert_id());
    return created({{"product", product}, {"message", "Product created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    json current = load_product(c, call.store_id(), *id);
    if (current.is_null())
      return not_found("Product");
    Errors errors;
    ProductInput in = read_input(call.body, current, c, call.store_id(), errors);
    if (!in.barcode.empty() && barcode_taken(c, call.store_id(), in.barcode, *id))
      errors.add("barcode", "The barcode has already been taken.");
    if (!errors.empty())
      return invalid(errors);
    c.run("UPDATE products SET name = ?, category_id = ?, brand_id = ?, sku = ?, barcode = ?, "
          "hsn_code = ?, price = ?, cost_price = ?, tax_percent = ?, stock = ?, unit = ?, status = "
          "?, updated_at = ? WHERE id = ? AND store_id = ?",
          {in.name, in.category_id, in.brand_id, in.sku, in.barcode, in.hsn_code, in.price,
           in.cost_price, in.tax_percent, in.stock, in.unit, in.status, clock::now_iso(), *id,
           call.store_id()});
    return ok({{"product", load_product(c, call.store_id(), *id)},
               {"message", "Product updated successfully"}});
  });
}

http::Response set_stock(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Product");
  auto stock = input::number(call.body, "stock");
  if (!stock || *stock < 0) {
    Errors errors;
    errors.add("stock", "The stock must be a number of at least 0.");
    return invalid(errors);
  }
  return call.db.write([&](storage::Connection &c) -> http::Response {
    if (c.run("UPDATE products SET stock = ?, updated_at = ? WHERE id = ? AND store_id = ?",
              {*stock, clock::now_iso(), *id, call.store_id()}) == 0)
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
    if (c.run("DELETE FROM products WHERE id = ? AND store_id = ?", {*id, call.store_id()}) == 0)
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
  if (product.is_null())
    return not_found("Product");
  return ok({{"product", product}});
}

} // namespace

void add_product_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/products", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/products", {Access::StoreUser, create});
  routes.add("GET", "/v1/vendor/products/:id", {Access::StoreUser, show});
  routes.add("PUT", "/v1/vendor/products/:id", {Access::StoreUser, update});
  routes.add("DELETE", "/v1/vendor/products/:id", {Access::StoreUser, remove});
  routes.add("PATCH", "/v1/vendor/products/:id/stock", {Access::StoreUser, set_stock});
}

} // namespace vesk::cloud::api
