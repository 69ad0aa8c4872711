#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "storage/database.h"

namespace vesk::cloud::api {

// One customer of the store, or null.
nlohmann::json load_customer(storage::Connection &c, int64_t store, int64_t id);

} // namespace vesk::cloud::api
