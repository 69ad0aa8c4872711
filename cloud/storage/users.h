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
  std::string rank, role;
  std::string status = "Active";
  std::string created_at;
};

std::optional<User> find_user(Connection &c, int64_t id);
// E-mail addresses are compared without regard to case.
std::optional<User> find_user_by_email(Connection &c, const std::string &email);
bool email_taken(Connection &c, const std::string &email);
bool any_user_with_rank(Connection &c, const std::string &rank);
// Inserts the user (its id is ignored) and answers the new id.
int64_t insert_user(Connection &c, const User &user);

struct PinHolder {
  int64_t user_id;
  std::string pin_hash;
};
std::vector<PinHolder> pin_holders(Connection &c, std::optional<int64_t> store, int limit);

std::vector<User> store_users(Connection &c, int64_t store);
// Removes a "Staff" user of the store; false when there is none.
bool delete_staff(Connection &c, int64_t store, int64_t id);

} // namespace vesk::cloud::storage
