// Products, categories and brands as every answer shapes them, shared by their own routes and
// the catalogue's change feed.
#pragma once

#include <nlohmann/json.hpp>

#include "api/json_text.h"
#include "storage/classification.h"
#include "storage/products.h"

namespace vesk::cloud::api {

// Writes one product straight as JSON text: a full catalogue is too large to build as a
// document first.
void write_product(JsonText &w, const storage::Product &product);
nlohmann::json class_record_json(const storage::ClassRecord &record);

} // namespace vesk::cloud::api
