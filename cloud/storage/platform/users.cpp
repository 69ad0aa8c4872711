/*
 * Lists users with their store's name, rewrites or deletes a user's record, and manages the tokens
 * and PIN digests tied to it. Deleting a user and revoking tokens both work on the tokens table by
 * user id, while pin_taken only reads.
 */
#include "storage/platform/users.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

constexpr std::array kSorts{
    SortKey{"created_at", "u.created_at", true}, SortKey{"name", "lower(u.name)", true},
    SortKey{"email", "lower(u.email)", true},    SortKey{"rank", "u.rank", true},
    SortKey{"status", "u.status", true},         SortKey{"id", "u.id"},
};

// The left join keeps users who have no store; their store name is null. Joining by the store's id
// neither drops nor repeats users, so a count over users alone agrees with the rows.
constexpr ListQuery kList{
    "SELECT u.id AS id, u.store_id AS store_id, u.name AS name, u.email AS email, u.phone AS "
    "phone, u.password_hash AS password_hash, u.pin_hash AS pin_hash, u.pin_lookup AS pin_lookup, "
    "u.pin_sealed AS pin_sealed, u.rank AS rank, u.role AS role, u.status AS status, u.created_at "
    "AS created_at, s.name AS store_name",
    " FROM users u LEFT JOIN stores s ON s.id = u.store_id", " FROM users u", kSorts, "u.id"};

UserRow read_user_row(const Rows &row) { return {read_user(row), row.optional_text("store_name")}; }

} // namespace

Listed<UserRow> list_users(Connection &c, const UserFilter &filter, const ListRequest &request) {
  Where where;
  if (!filter.rank.empty())
    where.add("u.rank = ?", {filter.rank});
  if (!filter.status.empty())
    where.add("u.status = ?", {filter.status});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 3> columns{"u.name", "u.email", "u.phone"};
    where.search(c, "", "u.id", columns, request.search);
  }
  return list<UserRow>(c, kList, where, request, read_user_row);
}

bool update_user(Connection &c, const User &u) {
  // The password and PIN columns are written with the rest, so a record built without them would
  // erase the user's credentials.
  return c.run("UPDATE users SET store_id = ?, name = ?, email = ?, phone = ?, password_hash = ?, "
               "pin_hash = ?, pin_lookup = ?, pin_sealed = ?, rank = ?, role = ?, status = ? "
               "WHERE id = ?",
               {u.store_id, u.name, u.email, u.phone, u.password_hash, u.pin_hash, u.pin_lookup,
                u.pin_sealed, u.rank, u.role, u.status, u.id}) > 0;
}

bool delete_user(Connection &c, int64_t id) {
  // Tokens go first, so none is left naming a deleted user. The result comes from the second
  // statement alone.
  c.run("DELETE FROM tokens WHERE user_id = ?", {id});
  return c.run("DELETE FROM users WHERE id = ?", {id}) > 0;
}

void revoke_user_tokens(Connection &c, int64_t id, const std::string &kept_digest) {
  // A digest that matches none of the user's tokens keeps nothing, so every session ends.
  c.run("DELETE FROM tokens WHERE user_id = ? AND hash != ?", {id, kept_digest});
}

bool pin_taken(Connection &c, int64_t store, const std::string &pin_lookup, int64_t except_user) {
  // Leaving out `except_user` lets a user save their own unchanged PIN. The same digest in another
  // store does not count.
  return c
      .query("SELECT 1 AS taken FROM users WHERE store_id = ? AND pin_lookup = ? AND id != ?",
             {store, pin_lookup, except_user})
      .next();
}

} // namespace vesk::cloud::storage::platform
