#include "storage/tokens.h"

namespace vesk::cloud::storage {

void insert_token(Connection &c, const std::string &digest, int64_t user_id,
                  const std::string &created_at) {
  c.run("INSERT INTO tokens (hash, user_id, created_at) VALUES (?, ?, ?)",
        {digest, user_id, created_at});
}

std::optional<TokenOwner> find_token_owner(Connection &c, const std::string &digest) {
  auto row = c.query("SELECT u.id AS user_id, u.store_id AS store_id, u.rank AS rank FROM tokens "
                     "t JOIN users u ON u.id = t.user_id WHERE t.hash = ? AND u.status = 'Active'",
                     {digest});
  if (!row.next())
    return std::nullopt;
  return TokenOwner{row.integer("user_id"), row.optional_integer("store_id"), row.text("rank")};
}

void delete_token(Connection &c, const std::string &digest) {
  c.run("DELETE FROM tokens WHERE hash = ?", {digest});
}

} // namespace vesk::cloud::storage
