// Stores: the record with its settings and sealed secrets documents, and the drawer balance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct Store {
  int64_t id = 0;
  std::string name, email, phone, address, currency;
  int64_t balance = 0;         // minor units
  std::string settings = "{}"; // JSON object text
  std::string secrets = "{}";  // JSON object text of sealed values
  std::string status = "Active";
  std::string created_at;
};

// The columns a settings save may change; unset fields keep their values.
struct StoreProfile {
  std::optional<std::string> name, email, phone, address, currency;
};

std::optional<Store> find_store(Connection &c, int64_t id);
// A store from a row holding the columns of the stores table under their own names.
Store read_store(const Rows &row);
// Inserts the store (its id is ignored) and answers the new id.
int64_t insert_store(Connection &c, const Store &store);
void update_store_profile(Connection &c, int64_t id, const StoreProfile &profile);
void set_store_settings(Connection &c, int64_t id, const std::string &settings_json);
void set_store_secrets(Connection &c, int64_t id, const std::string &secrets_json);

// The drawer balance in minor units.
int64_t store_balance(Connection &c, int64_t id);
void set_store_balance(Connection &c, int64_t id, int64_t balance);

} // namespace vesk::cloud::storage
