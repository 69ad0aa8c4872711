// Bearer tokens, stored only as digests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct TokenOwner {
  int64_t user_id = 0;
  std::optional<int64_t> store_id;
  std::string rank;
};

void insert_token(Connection &c, const std::string &digest, int64_t user_id,
                  const std::string &created_at);
// The active user a token digest belongs to.
std::optional<TokenOwner> find_token_owner(Connection &c, const std::string &digest);
void delete_token(Connection &c, const std::string &digest);

} // namespace vesk::cloud::storage
