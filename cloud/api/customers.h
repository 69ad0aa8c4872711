#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "storage/customers.h"
#include "storage/engine.h"

namespace vesk::cloud::api {

nlohmann::json customer_json(const storage::Customer &customer);
// One customer of the store, or null.
nlohmann::json load_customer(storage::Connection &c, int64_t store, int64_t id);

} // namespace vesk::cloud::api
