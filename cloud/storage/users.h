// Users of the platform and of stores, with their password and PIN hashes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct User {
  int64_t id = 0;
  std::optional<int64_t> store_id;
  std::string name, email, phone;
  std::string password_hash;
  std::optional<std::string> pin_hash;
  std::optional<std::string> pin_lookup; // keyed digest of the PIN, unique in the store
  std::optional<std::string> pin_sealed; // the PIN sealed, for the platform operator's eyes only
  std::string rank, role;
  std::string status = "Active";
  std::string created_at;
};

// A user from a row holding the columns of the users table under their own names.
User read_user(const Rows &row);
std::optional<User> find_user(Connection &c, int64_t id);
// E-mail addresses are compared without regard to case.
std::optional<User> find_user_by_email(Connection &c, const std::string &email);
bool email_taken(Connection &c, const std::string &email);
bool any_user_with_rank(Connection &c, const std::string &rank);
// Inserts the user (its id is ignored) and answers the new id.
int64_t insert_user(Connection &c, const User &user);

// The store's user whose PIN has this lookup digest.
std::optional<User> find_user_by_pin(Connection &c, int64_t store, const std::string &pin_lookup);
// The store's users whose PIN was stored before PINs had a lookup digest.
std::vector<User> users_with_unkeyed_pin(Connection &c, int64_t store);
// Gives a user's PIN its lookup digest, unless another user of the store already holds that
// digest; answers whether it was set.
bool set_pin_lookup(Connection &c, int64_t store, int64_t user, const std::string &pin_lookup);

std::vector<User> store_users(Connection &c, int64_t store);
// Removes a "Staff" user of the store, with the user's tokens; false when there is none.
bool delete_staff(Connection &c, int64_t store, int64_t id);
// Replaces the user's password hash; false when there is no such user.
bool set_password_hash(Connection &c, int64_t id, const std::string &password_hash);
// A status other than "Active" also revokes the tokens of the user, or of every user of the store.
void set_user_status(Connection &c, int64_t id, const std::string &status);
void set_store_status(Connection &c, int64_t store, const std::string &status);

} // namespace vesk::cloud::storage
