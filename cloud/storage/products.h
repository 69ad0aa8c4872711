// The product catalogue of a store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

// What a create or update writes.
struct ProductFields {
  std::string name;
  std::optional<int64_t> category_id, brand_id;
  std::string sku, barcode, hsn_code;
  int64_t price = 0, cost_price = 0; // minor units
  double tax_percent = 0, stock = 0;
  std::string unit = "Pcs", status = "Active";
};

struct Product : ProductFields {
  int64_t id = 0;
  // The names of the store's own category and brand, when the product has them.
  std::optional<std::string> category_name, brand_name;
};

struct ProductFilter {
  std::string search; // part of the name, barcode or SKU, any case
  std::optional<int64_t> category_id, brand_id;
  std::optional<double> stock_at_most;
  std::optional<int64_t> changed_after; // only products changed after this catalogue revision
};

// Calls `each` for every matching product in id order. The record is reused between calls.
void for_each_product(Connection &c, int64_t store, const ProductFilter &filter,
                      const std::function<void(const Product &)> &each);
std::optional<Product> find_product(Connection &c, int64_t store, int64_t id);
int64_t insert_product(Connection &c, int64_t store, const ProductFields &fields,
                       const std::string &now);
bool update_product(Connection &c, int64_t store, int64_t id, const ProductFields &fields,
                    const std::string &now);
bool set_product_stock(Connection &c, int64_t store, int64_t id, double stock,
                       const std::string &now);
// A sold quantity of a product.
struct StockTaken {
  int64_t product = 0;
  double quantity = 0;
};
// Lowers each product's stock by its lines' quantities (above zero), never below zero, and notes
// the products changed; products of other stores, and products that are gone, are untouched.
void take_stock(Connection &c, int64_t store, std::span<const StockTaken> lines,
                const std::string &now);
// `now_seconds` dates the product's tombstone (catalogue_changes.h).
bool delete_product(Connection &c, int64_t store, int64_t id, int64_t now_seconds);
// The name of the store's product, other than `except_id`, whose barcode is `barcode`.
std::optional<std::string> barcode_holder(Connection &c, int64_t store, const std::string &barcode,
                                          int64_t except_id);

} // namespace vesk::cloud::storage
