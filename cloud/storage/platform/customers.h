// The customer directory across every store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

struct DirectoryFilter {
  std::optional<int64_t> store_id;
  bool with_due_only = false;
};

struct DirectoryEntry {
  int64_t id = 0, store_id = 0;
  std::string name, phone, email;
  std::string store_name, store_currency;
  int64_t orders_count = 0;
  int64_t total_spent = 0, total_due = 0; // minor units
  std::optional<std::string> last_order_at;
};

// Searched by name, phone and e-mail; newest purchase first unless asked otherwise.
Listed<DirectoryEntry> list_customer_directory(Connection &c, const DirectoryFilter &filter,
                                               const ListRequest &request);

} // namespace vesk::cloud::storage::platform
