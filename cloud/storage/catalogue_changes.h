// What a till needs to bring its cached catalogue up to date without downloading it again: each
// store has a catalogue revision, raised by every change to its products, categories, brands and
// customers; every such record carries the revision of its last change, and a deleted record
// leaves a tombstone with the revision of its deletion.
//
// Tombstones are kept for kTombstoneDays. When older ones are cleared, the store remembers the
// newest revision cleared: a till whose revision is older than that may have missed a deletion
// and must load the full lists again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

inline constexpr int64_t kTombstoneDays = 30;

enum class CatalogueKind { Product, Category, Brand, Customer };

// The store's current catalogue revision (0 before its first change) and the oldest revision
// from which its changes can still be told.
struct CatalogueRevision {
  int64_t revision = 0;
  int64_t oldest_answerable = 0;
};

CatalogueRevision catalogue_revision(Connection &c, int64_t store);

// Inside the write that changed or created the record: raises the store's revision and stamps
// the record with it, in statements run later.
void note_changed(Connection &c, int64_t store, CatalogueKind kind, int64_t id);
// As note_changed, for every product of the store in the category or brand `class_id` (`kind`
// says which): their answers carry its name.
void note_products_referring(Connection &c, int64_t store, CatalogueKind kind, int64_t class_id);
// As note_changed, for those of `ids` that are the store's products (the others are left out),
// in a statement run later: for a write that changed them without reading which ones it did.
void note_products_changed(Connection &c, int64_t store, std::span<const int64_t> ids);
// Inside the write that deleted the record: leaves its tombstone, and clears the store's
// tombstones older than kTombstoneDays before `now_seconds`.
void note_deleted(Connection &c, int64_t store, CatalogueKind kind, int64_t id,
                  int64_t now_seconds);

// A WHERE condition on the id column `id_column` keeping the store's records of `kind` changed
// after `since`.
Condition changed_after(int64_t store, CatalogueKind kind, std::string_view id_column,
                        int64_t since);
// Ids of the store's records of `kind` deleted after `since`, in id order.
std::vector<int64_t> deleted_after(Connection &c, int64_t store, CatalogueKind kind, int64_t since);

} // namespace vesk::cloud::storage
