// Store and user PINs. A user's PIN is kept three ways: a slow hash for sign-in, a keyed digest to
// find it within the store, and sealed for the operator's reveal; a store's PIN only sealed.
#pragma once

#include <optional>
#include <string>

#include "api/call.h"
#include "storage/stores.h"
#include "storage/users.h"

namespace vesk::cloud::api::pins {

// 4 to 8 digits.
bool valid(const std::string &pin);
std::string random_pin();
// The PIN a sealed text holds; nullopt without one, or when it was sealed under another key.
std::optional<std::string> open(const Settings &settings, const std::optional<std::string> &sealed);
// Files the user's `pin` under the user's store and seals it (the slow hash is the caller's, made
// before any transaction). The service must have its secret key.
void seal_user_pin(const Settings &settings, storage::User &user, const std::string &pin);
std::optional<std::string> store_pin(const Settings &settings, const storage::Store &store);
// The store's secrets document with `pin` sealed into it.
std::string with_store_pin(const Settings &settings, const std::string &secrets,
                           const std::string &pin);

} // namespace vesk::cloud::api::pins
