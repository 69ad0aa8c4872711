/*
 * Reads and writes the products of one store and notes every change for the catalogue's readers.
 * Each statement is bound to the store as well as the id, so another store's product counts as
 * absent. A write that can move a product between categories or brands compares its classes before
 * and after, then notes the product and the classes it joined or left. No function here begins a
 * transaction, so a write and its notes stand or fall together only inside one the caller holds.
 */
#include "storage/products.h"

#include <array>
#include <map>

#include "storage/catalogue_changes.h"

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

// Columns are found by the aliases in kSelect, so an alias changes in both places. Each selected
// column is assigned, empty or not, which lets one Product be refilled row after row with nothing
// left over.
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
  // Empty when the product has no category or brand, and also when its id belongs to another
  // store, since the left join then matches nothing.
  p.category_name = row.optional_text("category_name");
  p.brand_name = row.optional_text("brand_name");
}

// What a product belongs to at one moment. With both empty it also stands for a product not yet
// inserted or already deleted.
struct Classes {
  std::optional<int64_t> category_id, brand_id;
};

// No value means the store has no such product; a value with both ids empty is a product without
// category or brand.
std::optional<Classes> classes_of(Connection &c, int64_t store, int64_t id) {
  auto row = c.query("SELECT category_id, brand_id FROM products WHERE id = ? AND store_id = ?",
                     {id, store});
  if (!row.next())
    return std::nullopt;
  return Classes{row.optional_integer("category_id"), row.optional_integer("brand_id")};
}

// A category's or brand's answer counts its products, so joining or leaving one changes it.
void note_membership(Connection &c, int64_t store, const Classes &before, const Classes &after) {
  // Moving from category 3 to 5 notes both; going from none to 5 notes only 5; staying in 5 notes
  // nothing, as equal optionals skip the block.
  if (before.category_id != after.category_id) {
    for (const auto &id : {before.category_id, after.category_id})
      if (id)
        note_changed(c, store, CatalogueKind::Category, *id);
  }
  if (before.brand_id != after.brand_id) {
    for (const auto &id : {before.brand_id, after.brand_id})
      if (id)
        note_changed(c, store, CatalogueKind::Brand, *id);
  }
}

} // namespace

void for_each_product(Connection &c, int64_t store, const ProductFilter &filter,
                      const std::function<void(const Product &)> &each) {
  // Placeholders are matched by position, so each clause must append its text and its values in
  // the same step. Store 7 with category 3 and stock at most 5 ends in three placeholders and the
  // params 7, 3, 5.
  std::string sql = std::string(kSelect) + " WHERE p.store_id = ?";
  Params params{store};
  if (!filter.search.empty()) {
    // The text index finds the few matching products of a large catalogue without reading it.
    static constexpr std::array<std::string_view, 3> columns{"p.name", "p.barcode", "p.sku"};
    Condition found = c.text_contains("products_search", "p.id", columns, filter.search);
    sql += " AND " + found.sql;
    params.insert(params.end(), found.params.begin(), found.params.end());
  }
  if (filter.category_id) {
    sql += " AND p.category_id = ?";
    params.emplace_back(*filter.category_id);
  }
  if (filter.brand_id) {
    sql += " AND p.brand_id = ?";
    params.emplace_back(*filter.brand_id);
  }
  // Tests that a limit is present, not its value, so a limit of 0 still filters.
  if (filter.stock_at_most) {
    sql += " AND p.stock <= ?";
    params.emplace_back(*filter.stock_at_most);
  }
  if (filter.changed_after) {
    Condition changed =
        storage::changed_after(store, CatalogueKind::Product, "p.id", *filter.changed_after);
    sql += " AND " + changed.sql;
    params.insert(params.end(), changed.params.begin(), changed.params.end());
  }
  // Capped so one request's work stays bounded; far above any one shop's catalogue.
  sql += " ORDER BY p.id LIMIT 250000";
  // One object serves all rows, so the reference given to the callback holds its values only until
  // the next row; a callback that keeps a product must copy it.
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

int64_t insert_product(Connection &c, int64_t store, const ProductFields &f,
                       const std::string &now) {
  const int64_t id = c.insert(
      "INSERT INTO products (store_id, name, category_id, brand_id, sku, barcode, "
      "hsn_code, price_minor, cost_price_minor, tax_percent, stock, unit, status, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {store, f.name, f.category_id, f.brand_id, f.sku, f.barcode, f.hsn_code, f.price,
       f.cost_price, f.tax_percent, f.stock, f.unit, f.status, now, now});
  note_changed(c, store, CatalogueKind::Product, id);
  // An empty "before" makes the new category and brand count as joined.
  note_membership(c, store, {}, {f.category_id, f.brand_id});
  return id;
}

bool update_product(Connection &c, int64_t store, int64_t id, const ProductFields &f,
                    const std::string &now) {
  // Must be read ahead of the update, which overwrites the old ids.
  const auto before = classes_of(c, store, id);
  if (!before)
    return false;
  // Replaces every listed column, so the fields must hold the complete product and not just what
  // changed.
  c.run("UPDATE products SET name = ?, category_id = ?, brand_id = ?, sku = ?, barcode = "
        "?, hsn_code = ?, price_minor = ?, cost_price_minor = ?, tax_percent = ?, stock = ?, "
        "unit = ?, status = ?, updated_at = ? WHERE id = ? AND store_id = ?",
        {f.name, f.category_id, f.brand_id, f.sku, f.barcode, f.hsn_code, f.price, f.cost_price,
         f.tax_percent, f.stock, f.unit, f.status, now, id, store});
  note_changed(c, store, CatalogueKind::Product, id);
  note_membership(c, store, *before, {f.category_id, f.brand_id});
  return true;
}

bool set_product_stock(Connection &c, int64_t store, int64_t id, double stock,
                       const std::string &now) {
  // The row count tells whether the product exists. Stock does not affect membership, so the
  // classes need no reading.
  if (c.run("UPDATE products SET stock = ?, updated_at = ? WHERE id = ? AND store_id = ?",
            {stock, now, id, store}) == 0)
    return false;
  note_changed(c, store, CatalogueKind::Product, id);
  return true;
}

// One statement per 16 products rather than two per line, run later: each statement read is a
// round trip to a database server. The lines of one product are added up first, as taking a and
// then b off (never below zero) takes a + b off, and a statement updates a product once.
void take_stock(Connection &c, int64_t store, std::span<const StockTaken> lines,
                const std::string &now) {
  constexpr size_t kProductsPerStatement = 16; // a few statement texts serve every cart
  // Lines (7, 2), (3, 1), (7, 1.5) become 3: 1 and 7: 3.5. The map also keeps products in
  // ascending id order.
  std::map<int64_t, double> taken;
  for (const StockTaken &line : lines)
    taken[line.product] += line.quantity;
  // The inner loop advances the iterator: 35 products make statements of 16, 16 and 3. No lines
  // make no statement, and VALUES is never empty.
  for (auto next = taken.begin(); next != taken.end();) {
    std::string values;
    Params params;
    std::vector<int64_t> ids;
    for (size_t n = 0; n < kProductsPerStatement && next != taken.end(); ++n, ++next) {
      values += n ? ", " : "";
      // PostgreSQL would take bare parameters in a VALUES list as text, which does not compare
      // with a numeric id.
      values += "(CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION))";
      params.emplace_back(next->first);
      params.emplace_back(next->second);
      ids.push_back(next->first);
    }
    // These follow the pairs because their placeholders come later in the text.
    params.emplace_back(now);
    params.emplace_back(store);
    // Subtracts from the stock held in the row, so no prior read is needed: 5 less 3 leaves 2,
    // while 2 less 3 leaves 0. Products the store lacks are passed over without any report to the
    // caller.
    c.run_later("WITH line(id, quantity) AS (VALUES " + values +
                    ") UPDATE products SET stock = CASE WHEN stock > line.quantity THEN "
                    "stock - line.quantity ELSE 0 END, updated_at = ? FROM line WHERE "
                    "products.id = line.id AND products.store_id = ?",
                params);
    // The same products: those of the lines that are the store's.
    note_products_changed(c, store, ids);
  }
}

bool delete_product(Connection &c, int64_t store, int64_t id, int64_t now_seconds) {
  // Once the row is gone, its category and brand could no longer be found to be noted.
  const auto before = classes_of(c, store, id);
  if (!before)
    return false;
  c.run("DELETE FROM products WHERE id = ? AND store_id = ?", {id, store});
  note_deleted(c, store, CatalogueKind::Product, id, now_seconds);
  note_membership(c, store, *before, {});
  return true;
}

std::optional<std::string> barcode_holder(Connection &c, int64_t store, const std::string &barcode,
                                          int64_t except_id) {
  // The excepted id lets a product keep its own barcode when edited. If several others hold it,
  // the lowest id is named, so the answer is stable.
  auto row = c.query("SELECT name FROM products WHERE store_id = ? AND barcode = ? AND id != ? "
                     "ORDER BY id LIMIT 1",
                     {store, barcode, except_id});
  if (!row.next())
    return std::nullopt;
  return row.text("name");
}

} // namespace vesk::cloud::storage
