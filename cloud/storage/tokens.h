// Bearer tokens, stored only as digests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

// Times are seconds since the epoch.
struct TokenOwner {
  int64_t user_id = 0;
  std::optional<int64_t> store_id;
  std::string rank;
  std::string user_status;
  std::optional<std::string> store_status;
  int64_t issued_at = 0, used_at = 0;
};

void insert_token(Connection &c, const std::string &digest, int64_t user_id,
                  const std::string &created_at, int64_t now);
// The user a token digest belongs to, whatever the user's and store's status.
std::optional<TokenOwner> find_token_owner(Connection &c, const std::string &digest);
void touch_token(Connection &c, const std::string &digest, int64_t now);
void delete_token(Connection &c, const std::string &digest);
// Removes every token of the user, signing out all of its sessions; answers how many there were.
int64_t delete_user_tokens(Connection &c, int64_t user_id);
// Removes tokens issued before `issued_before` or last used before `used_before`.
void delete_expired_tokens(Connection &c, int64_t issued_before, int64_t used_before);

} // namespace vesk::cloud::storage
