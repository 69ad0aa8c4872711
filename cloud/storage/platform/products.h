// Every store's products, as the operator sees and moderates them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/platform/listing.h"
#include "storage/products.h"

namespace vesk::cloud::storage::platform {

struct CatalogueFilter {
  std::optional<int64_t> store_id;
  std::string status;
};

struct CatalogueEntry {
  Product product;
  int64_t store_id = 0;
  std::string store_name, store_currency, created_at;
};

// Searched by name, barcode and SKU.
Listed<CatalogueEntry> list_catalogue(Connection &c, const CatalogueFilter &filter,
                                      const ListRequest &request);
std::optional<CatalogueEntry> find_catalogue_entry(Connection &c, int64_t id);
bool set_product_status(Connection &c, int64_t store, int64_t id, const std::string &status,
                        const std::string &now);

} // namespace vesk::cloud::storage::platform
