// The orders' text index on SQLite, filled in batches after the writes that add orders: two
// trigram tables (invoice numbers; customers' names and phones) holding every order up to
// `text_index_progress.indexed_through`. A search reads the index for those and the orders table
// for the few written since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/engine.h"

namespace vesk::cloud::storage::sqlite {

// The name the order lists search by.
inline constexpr std::string_view kOrderTextIndex = "orders_search";

// The statement listing the ids of the orders whose number, customer name or phone contains the
// text: `phrase` for the index (an FTS5 phrase), `unindexed` the condition on the orders table's
// columns for the orders after the index's reach. None while the schema has no such index (a
// database with migrations pending).
std::optional<Condition> order_ids_containing(Connection &c, const std::string &phrase,
                                              const Condition &unindexed);

// Adds at most `most` of the orders written after the index's reach; answers how many.
int64_t index_new_orders(Connection &c, int64_t most);
// True when orders were written after the index's reach.
bool orders_past_index(Connection &c);

} // namespace vesk::cloud::storage::sqlite
