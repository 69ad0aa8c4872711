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

// `changed_after`: only the records changed after that catalogue revision.
std::vector<ClassRecord> list_classes(Connection &c, Classification kind, int64_t store,
                                      std::optional<int64_t> changed_after = std::nullopt);
std::optional<ClassRecord> find_class(Connection &c, Classification kind, int64_t store,
                                      int64_t id);
int64_t insert_class(Connection &c, Classification kind, int64_t store, const std::string &name,
                     const std::string &description, const std::string &now);
bool update_class(Connection &c, Classification kind, int64_t store, int64_t id,
                  const std::string &name, const std::string &description);
// Deletes the record; the store's products that had it keep existing without it. Answers how many
// products that were, or nullopt when the store has no such record (nothing changes then).
// `now_seconds` dates its tombstone (catalogue_changes.h).
std::optional<int64_t> delete_class(Connection &c, Classification kind, int64_t store, int64_t id,
                                    int64_t now_seconds);

} // namespace vesk::cloud::storage
