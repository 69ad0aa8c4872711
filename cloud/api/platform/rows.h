// The shapes of the records the platform's answers share (lists and the store detail).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "storage/platform/customers.h"
#include "storage/platform/orders.h"
#include "storage/platform/products.h"
#include "storage/users.h"

namespace vesk::cloud::api::platform {

// Never with the PIN: only the answer for one user carries it.
nlohmann::json user_row(const storage::User &user, const std::optional<std::string> &store_name);
nlohmann::json order_row(const storage::platform::LedgerEntry &entry);
nlohmann::json product_row(const storage::platform::CatalogueEntry &entry);
nlohmann::json customer_row(const storage::platform::DirectoryEntry &entry);
// {id, name[, currency]} of a record's store.
nlohmann::json store_ref(int64_t id, const std::string &name,
                         const std::optional<std::string> &currency = std::nullopt);

} // namespace vesk::cloud::api::platform
