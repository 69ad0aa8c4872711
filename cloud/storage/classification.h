// Categories and brands: two lists of the same shape that products point to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

enum class Classification { Category, Brand };

struct ClassRecord {
  int64_t id = 0;
  std::string name, description, created_at;
  int64_t products_count = 0;
};

std::vector<ClassRecord> list_classes(Connection &c, Classification kind, int64_t store);
std::optional<ClassRecord> find_class(Connection &c, Classification kind, int64_t store,
                                      int64_t id);
int64_t insert_class(Connection &c, Classification kind, int64_t store, const std::string &name,
                     const std::string &description, const std::string &now);
bool update_class(Connection &c, Classification kind, int64_t store, int64_t id,
                  const std::string &name, const std::string &description);
// Products keep existing without the deleted classification.
bool delete_class(Connection &c, Classification kind, int64_t store, int64_t id);

} // namespace vesk::cloud::storage
