// Every user of the platform, as the operator manages them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/platform/listing.h"
#include "storage/users.h"

namespace vesk::cloud::storage::platform {

struct UserFilter {
  std::string rank, status;
};

struct UserRow {
  User user;
  std::optional<std::string> store_name;
};

// Searched by name, e-mail and phone.
Listed<UserRow> list_users(Connection &c, const UserFilter &filter, const ListRequest &request);
// Writes every column of the record but its creation time.
bool update_user(Connection &c, const User &user);
// Removes the user with the user's tokens.
bool delete_user(Connection &c, int64_t id);
// Signs the user out everywhere but the session whose token has `kept_digest`.
void revoke_user_tokens(Connection &c, int64_t id, const std::string &kept_digest);
// Another user of the store already has this PIN digest.
bool pin_taken(Connection &c, int64_t store, const std::string &pin_lookup, int64_t except_user);

} // namespace vesk::cloud::storage::platform
