// The platform's figures: sales by payment method, sales per day, expenses, counts of stores and
// users.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage::platform {

// Sales of one store or all, between two sale dates (YYYY-MM-DD, both included) when given.
struct SalesScope {
  std::optional<int64_t> store_id;
  std::optional<std::string> date_from, date_to;
};

struct MethodTotals {
  std::string payment_method;
  int64_t count = 0;
  int64_t amount = 0, discount = 0; // minor units
};

std::vector<MethodTotals> sales_by_method(Connection &c, const SalesScope &scope);
// The expenses of the scope's store (every expense without one), dated within its range.
int64_t expenses_total(Connection &c, const SalesScope &scope);

struct DaySales {
  std::string date;
  int64_t orders = 0, revenue = 0; // revenue in minor units
};
// The days from `from` to `to` that had sales, in date order.
std::vector<DaySales> daily_sales(Connection &c, const std::string &from, const std::string &to);

struct PlatformCounts {
  int64_t stores = 0, active_stores = 0, users = 0;
};
PlatformCounts platform_counts(Connection &c);

} // namespace vesk::cloud::storage::platform
