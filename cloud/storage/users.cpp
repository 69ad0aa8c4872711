/*
 * Maps the users table to User values and back, and changes status, password hash and PIN digest
 * in place. The finders share one column list and one row reader, and differ in their WHERE
 * clause. Queries for staff and PINs also carry the store id, which keeps one store from reaching
 * another's users.
 */
#include "storage/users.h"

namespace vesk::cloud::storage {

namespace {

// Has to name every column read_user asks for, since a missing one throws when the row is read.
constexpr const char *kSelect = "SELECT id, store_id, name, email, phone, password_hash, pin_hash, "
                                "pin_lookup, pin_sealed, rank, role, status, created_at FROM users";

} // namespace

User read_user(const Rows &row) {
  return User{row.integer("id"),
              row.optional_integer("store_id"),
              row.text("name"),
              row.text("email"),
              row.text("phone"),
              row.text("password_hash"),
              row.optional_text("pin_hash"),
              row.optional_text("pin_lookup"),
              row.optional_text("pin_sealed"),
              row.text("rank"),
              row.text("role"),
              row.text("status"),
              row.text("created_at")};
}

std::optional<User> find_user(Connection &c, int64_t id) {
  auto row = c.query(std::string(kSelect) + " WHERE id = ?", {id});
  if (!row.next())
    return std::nullopt;
  return read_user(row);
}

std::optional<User> find_user_by_email(Connection &c, const std::string &email) {
  auto row = c.query(std::string(kSelect) + " WHERE email = ?", {email});
  if (!row.next())
    return std::nullopt;
  return read_user(row);
}

bool email_taken(Connection &c, const std::string &email) {
  return c.query("SELECT 1 AS taken FROM users WHERE email = ?", {email}).next();
}

bool any_user_with_rank(Connection &c, const std::string &rank) {
  return c.query("SELECT 1 AS found FROM users WHERE rank = ?", {rank}).next();
}

int64_t insert_user(Connection &c, const User &u) {
  return c.insert("INSERT INTO users (store_id, name, email, phone, password_hash, pin_hash, "
                  "pin_lookup, pin_sealed, rank, role, status, created_at) VALUES (?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?)",
                  {u.store_id, u.name, u.email, u.phone, u.password_hash, u.pin_hash, u.pin_lookup,
                   u.pin_sealed, u.rank, u.role, u.status, u.created_at});
}

std::optional<User> find_user_by_pin(Connection &c, int64_t store, const std::string &pin_lookup) {
  auto row =
      c.query(std::string(kSelect) + " WHERE store_id = ? AND pin_lookup = ?", {store, pin_lookup});
  if (!row.next())
    return std::nullopt;
  return read_user(row);
}

// Collects all rows before returning, so the read is over when the caller starts giving these
// users their digests with set_pin_lookup.
std::vector<User> users_with_unkeyed_pin(Connection &c, int64_t store) {
  std::vector<User> out;
  auto rows = c.query(std::string(kSelect) +
                          " WHERE store_id = ? AND pin_hash IS NOT NULL AND pin_lookup IS NULL",
                      {store});
  while (rows.next())
    out.push_back(read_user(rows));
  return out;
}

// The test and the write are one statement, so no other writer can take the digest in between.
// False also means that the user isn't in this store, or already holds this very digest, since the
// subquery doesn't exclude the user's own row.
bool set_pin_lookup(Connection &c, int64_t store, int64_t user, const std::string &pin_lookup) {
  return c.run("UPDATE users SET pin_lookup = ? WHERE id = ? AND store_id = ? AND NOT EXISTS "
               "(SELECT 1 FROM users WHERE store_id = ? AND pin_lookup = ?)",
               {pin_lookup, user, store, store, pin_lookup}) > 0;
}

// Stops at 1000 users, those with the lowest ids.
std::vector<User> store_users(Connection &c, int64_t store) {
  std::vector<User> out;
  auto rows = c.query(std::string(kSelect) + " WHERE store_id = ? ORDER BY id LIMIT 1000", {store});
  while (rows.next())
    out.push_back(read_user(rows));
  return out;
}

// The rank is part of the condition, so the id of a user with another rank deletes nothing and
// answers false.
bool delete_staff(Connection &c, int64_t store, int64_t id) {
  return c.run("DELETE FROM users WHERE id = ? AND store_id = ? AND rank = 'Staff'", {id, store}) >
         0;
}

// Leaves the user's tokens in place; delete_user_tokens is the separate step that ends the
// sessions.
bool set_password_hash(Connection &c, int64_t id, const std::string &password_hash) {
  return c.run("UPDATE users SET password_hash = ? WHERE id = ?", {password_hash, id}) > 0;
}

// The comparison is exact, so "active" would revoke the tokens too. The two statements succeed or
// fail together only inside a transaction of the caller.
void set_user_status(Connection &c, int64_t id, const std::string &status) {
  c.run("UPDATE users SET status = ? WHERE id = ?", {status, id});
  if (status != "Active")
    c.run("DELETE FROM tokens WHERE user_id = ?", {id});
}

// Tokens carry no store id, so they are reached through the store's users. Setting "Active" again
// doesn't bring deleted tokens back; those users have to sign in anew.
void set_store_status(Connection &c, int64_t store, const std::string &status) {
  c.run("UPDATE stores SET status = ? WHERE id = ?", {status, store});
  if (status != "Active")
    c.run("DELETE FROM tokens WHERE user_id IN (SELECT id FROM users WHERE store_id = ?)", {store});
}

} // namespace vesk::cloud::storage
