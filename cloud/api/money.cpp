/*
 * Converts between amounts in major units and whole minor units, so that sums are done on
 * integers.
 */
#include "api/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "api/input.h"

namespace vesk::cloud::api::money {

std::optional<int64_t> from_number(double value) {
  if (!std::isfinite(value) || value < 0 || value > kMaxAmount)
    return std::nullopt;
  return std::llround(value * 100.0);
}

std::optional<int64_t> field(const nlohmann::json &body, const std::string &key) {
  auto value = input::number(body, key);
  if (!value)
    return std::nullopt;
  return from_number(*value);
}

nlohmann::json to_json(int64_t minor) {
  // Whole amounts stay JSON integers: 1200 gives 12, while 1250 gives 12.5.
  if (minor % 100 == 0)
    return minor / 100;
  return static_cast<double>(minor) / 100.0;
}

std::string text(int64_t minor) {
  char buf[32];
  // The sign is written apart because -5 / 100 is 0 and would lose it; -5 gives -0.05.
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", minor < 0 ? "-" : "",
                static_cast<long long>(std::llabs(minor) / 100),
                static_cast<long long>(std::llabs(minor) % 100));
  return buf;
}

} // namespace vesk::cloud::api::money
