// The headline figures of a store.
#pragma once

#include <cstdint>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct StoreMetrics {
  int64_t today_sales = 0, total_sales = 0, total_dues = 0; // minor units
  int64_t today_orders = 0, total_orders = 0, total_products = 0, low_stock_count = 0,
          total_customers = 0, total_staffs = 0;
};

StoreMetrics store_metrics(Connection &c, int64_t store, const std::string &today,
                           double low_stock);

} // namespace vesk::cloud::storage
