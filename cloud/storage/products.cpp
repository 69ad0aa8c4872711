/*
 * Reads and writes product rows through the Connection the caller passes in, keeping no state of
 * its own. The reads that return whole products share one SELECT text and one column reader, so a
 * new column has to be added to both. Each statement carries the store id, so a product id
 * belonging to another store is treated as not found.
 */
#include "storage/products.h"

#include "storage/like.h"

namespace vesk::cloud::storage {

namespace {

// Names are joined only from the product's own store.
constexpr const char *kSelect =
    "SELECT p.id AS id, p.name AS name, p.category_id AS category_id, p.brand_id AS brand_id, "
    "p.sku AS sku, p.barcode AS barcode, p.hsn_code AS hsn_code, p.price_minor AS price, "
    "p.cost_price_minor AS cost_price, p.tax_percent AS tax_percent, p.stock AS stock, p.unit AS "
    "unit, p.status AS "
    "status, c.name AS category_name, b.name AS brand_name FROM products p LEFT JOIN categories c "
    "ON c.id = p.category_id AND c.store_id = p.store_id LEFT JOIN brands b ON b.id = p.brand_id "
    "AND b.store_id = p.store_id";

// Columns are looked up by their alias in kSelect, so price is filled from price_minor. Each field
// of Product is assigned, nullable ones included, because for_each_product reuses one record and a
// skipped field would keep the previous row's value.
void read_product(const Rows &row, Product &p) {
  p.id = row.integer("id");
  p.name.assign(row.text_view("name"));
  p.category_id = row.optional_integer("category_id");
  p.brand_id = row.optional_integer("brand_id");
  p.sku.assign(row.text_view("sku"));
  p.barcode.assign(row.text_view("barcode"));
  p.hsn_code.assign(row.text_view("hsn_code"));
  p.price = row.integer("price");
  p.cost_price = row.integer("cost_price");
  p.tax_percent = row.real("tax_percent");
  p.stock = row.real("stock");
  p.unit.assign(row.text_view("unit"));
  p.status.assign(row.text_view("status"));
  p.category_name = row.optional_text("category_name");
  p.brand_name = row.optional_text("brand_name");
}

} // namespace

// The conditions and their values grow side by side, since placeholders are matched by position.
// Searching in category 4 of store 7 binds 7, the pattern three times, then 4.
void for_each_product(Connection &c, int64_t store, const ProductFilter &filter,
                      const std::function<void(const Product &)> &each) {
  std::string sql = std::string(kSelect) + " WHERE p.store_id = ?";
  Params params{store};
  if (!filter.search.empty()) {
    // The engine's case-blind LIKE (SQLite's LIKE already is one) rather than lower() on both
    // sides, which doubles the work of a search over a large catalogue.
    const std::string like = c.like_ignoring_case();
    // The parentheses keep the ORs together. AND binds tighter, so without them a barcode or SKU
    // match would skip the store condition and return other stores' products.
    sql += " AND (p.name " + like + " ? ESCAPE '\\' OR p.barcode " + like +
           " ? ESCAPE '\\' OR p.sku " + like + " ? ESCAPE '\\')";
    std::string pattern = contains_pattern(filter.search);
    params.insert(params.end(), {pattern, pattern, pattern});
  }
  if (filter.category_id) {
    sql += " AND p.category_id = ?";
    params.emplace_back(*filter.category_id);
  }
  if (filter.brand_id) {
    sql += " AND p.brand_id = ?";
    params.emplace_back(*filter.brand_id);
  }
  // Presence is tested, not the value, so a limit of 0 still applies and lists the products with
  // no stock left.
  if (filter.stock_at_most) {
    sql += " AND p.stock <= ?";
    params.emplace_back(*filter.stock_at_most);
  }
  // Capped so one request's work stays bounded; far above any one shop's catalogue.
  sql += " ORDER BY p.id LIMIT 250000";
  Product product;
  auto rows = c.query(sql, params);
  while (rows.next()) {
    read_product(rows, product);
    each(product);
  }
}

std::optional<Product> find_product(Connection &c, int64_t store, int64_t id) {
  auto row = c.query(std::string(kSelect) + " WHERE p.id = ? AND p.store_id = ?", {id, store});
  if (!row.next())
    return std::nullopt;
  Product p;
  read_product(row, p);
  return p;
}

// Binds now twice, so a new product starts with created_at and updated_at equal.
int64_t insert_product(Connection &c, int64_t store, const ProductFields &f,
                       const std::string &now) {
  return c.insert(
      "INSERT INTO products (store_id, name, category_id, brand_id, sku, barcode, "
      "hsn_code, price_minor, cost_price_minor, tax_percent, stock, unit, status, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {store, f.name, f.category_id, f.brand_id, f.sku, f.barcode, f.hsn_code, f.price,
       f.cost_price, f.tax_percent, f.stock, f.unit, f.status, now, now});
}

// Overwrites all the editable columns, so the caller must pass complete fields: a sku left at its
// default blanks the stored one, and stock becomes 0. created_at is kept.
bool update_product(Connection &c, int64_t store, int64_t id, const ProductFields &f,
                    const std::string &now) {
  return c.run(
             "UPDATE products SET name = ?, category_id = ?, brand_id = ?, sku = ?, barcode = "
             "?, hsn_code = ?, price_minor = ?, cost_price_minor = ?, tax_percent = ?, stock = ?, "
             "unit = ?, status = ?, updated_at = ? WHERE id = ? AND store_id = ?",
             {f.name, f.category_id, f.brand_id, f.sku, f.barcode, f.hsn_code, f.price,
              f.cost_price, f.tax_percent, f.stock, f.unit, f.status, now, id, store}) > 0;
}

bool set_product_stock(Connection &c, int64_t store, int64_t id, double stock,
                       const std::string &now) {
  return c.run("UPDATE products SET stock = ?, updated_at = ? WHERE id = ? AND store_id = ?",
               {stock, now, id, store}) > 0;
}

// The subtraction happens inside the UPDATE, so no earlier read of the stock can go stale. With 5
// in stock, selling 3 leaves 2; selling 5 or 8 fails the comparison and stores 0.
void take_stock(Connection &c, int64_t store, int64_t id, double quantity, const std::string &now) {
  c.run("UPDATE products SET stock = CASE WHEN stock > ? THEN stock - ? ELSE 0 END, updated_at = ? "
        "WHERE id = ? AND store_id = ?",
        {quantity, quantity, now, id, store});
}

bool delete_product(Connection &c, int64_t store, int64_t id) {
  return c.run("DELETE FROM products WHERE id = ? AND store_id = ?", {id, store}) > 0;
}

// When several products share the barcode, the one with the lowest id is named. except_id lets a
// product being edited keep its own barcode without matching itself.
std::optional<std::string> barcode_holder(Connection &c, int64_t store, const std::string &barcode,
                                          int64_t except_id) {
  auto row = c.query("SELECT name FROM products WHERE store_id = ? AND barcode = ? AND id != ? "
                     "ORDER BY id LIMIT 1",
                     {store, barcode, except_id});
  if (!row.next())
    return std::nullopt;
  return row.text("name");
}

} // namespace vesk::cloud::storage
