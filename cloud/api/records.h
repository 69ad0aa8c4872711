// The user and store records as answers carry them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "api/call.h"
#include "storage/engine.h"
#include "storage/stores.h"
#include "storage/users.h"

namespace vesk::cloud::api {

// Store fields that are secrets: kept out of every answer (empty text plus "<name>_set").
inline constexpr std::array<const char *, 2> kSecretFields{"gateway_secret", "whatsapp_api_token"};

nlohmann::json user_record(const storage::User &user);
nlohmann::json user_record(storage::Connection &conn, int64_t user_id);
nlohmann::json store_record(const storage::Store &store);
nlohmann::json store_record(storage::Connection &conn, int64_t store_id);
// Issues a new bearer token for the user (only its digest is stored) and removes expired ones.
std::string issue_token(storage::Connection &conn, int64_t user_id, const Settings &settings);
// The digest under which a PIN of the store is found.
std::string pin_lookup(const Settings &settings, int64_t store, const std::string &pin);
// Whether someone in `store` other than `except_user` holds `pin` stored before PINs had
// digests: such a PIN is not found by its digest, so each one is checked by its hash (they get a
// digest at their holder's next sign-in).
bool pin_held_without_digest(storage::Connection &conn, int64_t store, const std::string &pin,
                             int64_t except_user = 0);
// The answer of every sign-in: token, user and, for store users, store.
nlohmann::json session_answer(storage::Connection &conn, int64_t user_id, const std::string &token);

} // namespace vesk::cloud::api
