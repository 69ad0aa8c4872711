/*
 * Lists products across stores, looks one up and changes its status. Both reads share one select,
 * one set of joins and read_entry, which fills a CatalogueEntry from the row. The status change is
 * the only write here, and it is also recorded through note_changed, so the order of its two steps
 * matters.
 */
#include "storage/platform/products.h"

#include "storage/catalogue_changes.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

// The first key is the default order. Names sort by their lower-case form, so "apple" comes before
// "Banana".
constexpr std::array kSorts{
    SortKey{"created_at", "p.created_at", true},
    SortKey{"name", "lower(p.name)", true},
    SortKey{"price", "p.price_minor"},
    SortKey{"cost_price", "p.cost_price_minor"},
    SortKey{"stock", "p.stock"},
    SortKey{"status", "p.status", true},
};

// Category names are joined only from the product's own store.
constexpr const char *kSelect =
    "SELECT p.id AS id, p.store_id AS store_id, p.name AS name, p.category_id AS category_id, "
    "p.brand_id AS brand_id, p.sku AS sku, p.barcode AS barcode, p.hsn_code AS hsn_code, "
    "p.price_minor AS price, p.cost_price_minor AS cost_price, p.tax_percent AS tax_percent, "
    "p.stock AS stock, p.unit AS unit, p.status AS status, p.created_at AS created_at, cat.name "
    "AS category_name, s.name AS store_name, s.currency AS store_currency";
// A product with no category, or with one of another store, is kept and its category name is null.
constexpr const char *kFrom = " FROM products p JOIN stores s ON s.id = p.store_id LEFT JOIN "
                              "categories cat ON cat.id = p.category_id AND cat.store_id = "
                              "p.store_id";

// The count reads products alone, so filters and search columns in list_catalogue must stay on
// `p`; a search by store name would need the joins in the count as well.
constexpr ListQuery kList{kSelect, kFrom, " FROM products p", kSorts, "p.id"};

CatalogueEntry read_entry(const Rows &row) {
  CatalogueEntry e;
  // A reference into `e`, so the assignments below fill the entry that is returned. Columns are
  // fetched by their alias: `price` is the select's name for `price_minor`, and renaming either
  // side alone breaks the read.
  Product &p = e.product;
  p.id = row.integer("id");
  p.name = row.text("name");
  p.category_id = row.optional_integer("category_id");
  p.brand_id = row.optional_integer("brand_id");
  p.sku = row.text("sku");
  p.barcode = row.text("barcode");
  p.hsn_code = row.text("hsn_code");
  p.price = row.integer("price");
  p.cost_price = row.integer("cost_price");
  p.tax_percent = row.real("tax_percent");
  p.stock = row.real("stock");
  p.unit = row.text("unit");
  p.status = row.text("status");
  p.category_name = row.optional_text("category_name");
  e.store_id = row.integer("store_id");
  e.store_name = row.text("store_name");
  e.store_currency = row.text("store_currency");
  e.created_at = row.text("created_at");
  return e;
}

} // namespace

Listed<CatalogueEntry> list_catalogue(Connection &c, const CatalogueFilter &filter,
                                      const ListRequest &request) {
  Where where;
  if (filter.store_id)
    where.add("p.store_id = ?", {*filter.store_id});
  if (!filter.status.empty())
    where.add("p.status = ?", {filter.status});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 3> columns{"p.name", "p.barcode", "p.sku"};
    where.search(c, "products_search", "p.id", columns, request.search);
  }
  return list<CatalogueEntry>(c, kList, where, request, read_entry);
}

std::optional<CatalogueEntry> find_catalogue_entry(Connection &c, int64_t id) {
  auto row = c.query(std::string(kSelect) + kFrom + " WHERE p.id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return read_entry(row);
}

bool set_product_status(Connection &c, int64_t store, int64_t id, const std::string &status,
                        const std::string &now) {
  // The store is part of the match: a product id paired with another store's id changes nothing,
  // returns false and records no change. Setting the status it already has still matches the row,
  // so it counts as a change.
  if (c.run("UPDATE products SET status = ?, updated_at = ? WHERE id = ? AND store_id = ?",
            {status, now, id, store}) == 0)
    return false;
  note_changed(c, store, CatalogueKind::Product, id);
  return true;
}

} // namespace vesk::cloud::storage::platform
