// The platform's stores: the list, whole-record updates, status changes and removal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/platform/listing.h"
#include "storage/stores.h"

namespace vesk::cloud::storage::platform {

struct StoreFilter {
  std::string status;
};

// Searched by name, e-mail, phone and address.
Listed<Store> list_stores(Connection &c, const StoreFilter &filter, const ListRequest &request);
// Writes every column of the record but its balance and creation time.
bool update_store(Connection &c, const Store &store);
// Removes the store and, through its foreign keys, every record it owns.
bool delete_store(Connection &c, int64_t id);
// The name of the store's first administrator.
std::optional<std::string> store_owner_name(Connection &c, int64_t store);
// The store's name and currency, when it exists.
struct StoreLabel {
  std::string name, currency;
};
std::optional<StoreLabel> store_label(Connection &c, int64_t store);

} // namespace vesk::cloud::storage::platform
