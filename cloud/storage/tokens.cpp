/*
 * Keeps sign-in tokens keyed by digest: inserted at sign-in, resolved to their owner, touched on
 * use, and deleted singly, by user or by age. Callers supply both the digest and the clock.
 */
#include "storage/tokens.h"

namespace vesk::cloud::storage {

// Issue and last use start at the same moment, so a token not yet used isn't taken for an idle
// one.
void insert_token(Connection &c, const std::string &digest, int64_t user_id,
                  const std::string &created_at, int64_t now) {
  c.run("INSERT INTO tokens (hash, user_id, created_at, issued_at, used_at) VALUES (?, ?, ?, ?, ?)",
        {digest, user_id, created_at, now, now});
}

std::optional<TokenOwner> find_token_owner(Connection &c, const std::string &digest) {
  // The LEFT JOIN keeps users without a store, whose store fields come back unset; a token without
  // a user row finds nothing.
  auto row = c.query("SELECT u.id AS user_id, u.store_id AS store_id, u.rank AS rank, u.status AS "
                     "user_status, s.status AS store_status, t.issued_at AS issued_at, t.used_at "
                     "AS used_at FROM tokens t JOIN users u ON u.id = t.user_id LEFT JOIN stores s "
                     "ON s.id = u.store_id WHERE t.hash = ?",
                     {digest});
  if (!row.next())
    return std::nullopt;
  return TokenOwner{
      row.integer("user_id"),  row.optional_integer("store_id"),  row.text("rank"),
      row.text("user_status"), row.optional_text("store_status"), row.integer("issued_at"),
      row.integer("used_at")};
}

// Leaves issued_at alone, so use doesn't extend a token's total age.
void touch_token(Connection &c, const std::string &digest, int64_t now) {
  c.run("UPDATE tokens SET used_at = ? WHERE hash = ?", {now, digest});
}

void delete_token(Connection &c, const std::string &digest) {
  c.run("DELETE FROM tokens WHERE hash = ?", {digest});
}

int64_t delete_user_tokens(Connection &c, int64_t user_id) {
  return c.run("DELETE FROM tokens WHERE user_id = ?", {user_id});
}

// Either limit is enough to remove a token; one exactly at a limit stays.
void delete_expired_tokens(Connection &c, int64_t issued_before, int64_t used_before) {
  c.run("DELETE FROM tokens WHERE issued_at < ?", {issued_before});
  c.run("DELETE FROM tokens WHERE used_at < ?", {used_before});
}

} // namespace vesk::cloud::storage
