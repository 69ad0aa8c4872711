/*
 * Turns stored users and stores into the JSON that answers carry, and does the token and PIN work
 * around signing in. The overloads that take an id load the row and pass it to the overload that
 * builds the record, giving null when there is no row. session_answer combines both records with a
 * token the caller already holds. Raw secrets stay out of the records: a PIN hash becomes a flag
 * and secret store fields are blanked.
 */
#include "api/records.h"

#include "api/clock.h"
#include "api/money.h"
#include "security/credentials.h"
#include "storage/tokens.h"

namespace vesk::cloud::api {

using json = nlohmann::json;

json user_record(const storage::User &u) {
  return {{"id", u.id},
          {"store_id", u.store_id ? json(*u.store_id) : json(nullptr)},
          {"name", u.name},
          {"email", u.email},
          {"phone", u.phone},
          {"rank", u.rank},
          {"role", u.role},
          {"status", u.status},
          {"has_pin", u.pin_hash.has_value()},
          {"created_at", u.created_at}};
}

json user_record(storage::Connection &conn, int64_t user_id) {
  auto user = storage::find_user(conn, user_id);
  return user ? user_record(*user) : json(nullptr);
}

json store_record(const storage::Store &s) {
  // Parsing without exceptions turns broken settings text into a non-object, which is then
  // replaced by an empty one.
  json store = json::parse(s.settings, nullptr, false);
  if (!store.is_object())
    store = json::object();
  if (!store.contains("auto_print_receipt"))
    store["auto_print_receipt"] = false;
  // Merged after the settings, so a setting named "status" or "id" cannot mask the real column.
  store.update(json{{"id", s.id},
                    {"name", s.name},
                    {"email", s.email},
                    {"phone", s.phone},
                    {"address", s.address},
                    {"currency", s.currency},
                    {"balance", money::to_json(s.balance)},
                    {"status", s.status},
                    {"created_at", s.created_at}});
  json secrets = json::parse(s.secrets, nullptr, false);
  for (const char *field : kSecretFields) {
    bool set = secrets.is_object() && secrets.contains(field) && secrets[field].is_string() &&
               !secrets[field].get_ref<const std::string &>().empty();
    // Blanked last, so a secret that also sits in the settings is overwritten too.
    store[field] = "";
    store[std::string(field) + "_set"] = set;
  }
  return store;
}

json store_record(storage::Connection &conn, int64_t store_id) {
  auto store = storage::find_store(conn, store_id);
  return store ? store_record(*store) : json(nullptr);
}

std::string issue_token(storage::Connection &conn, int64_t user_id, const Settings &settings) {
  int64_t now = settings.now_seconds();
  storage::delete_expired_tokens(conn, now - settings.token_max_age_seconds,
                                 now - settings.token_idle_seconds);
  std::string token = security::new_token();
  storage::insert_token(conn, security::token_digest(token), user_id, clock::now_iso(), now);
  return token;
}

std::string pin_lookup(const Settings &settings, int64_t store, const std::string &pin) {
  // The store id is part of the digested text, "pin:7:1234" for store 7, so equal PINs in
  // different stores get different digests.
  return settings.secret_box->lookup_digest("pin:" + std::to_string(store) + ":" + pin);
}

bool pin_held_without_digest(storage::Connection &conn, int64_t store, const std::string &pin,
                             int64_t except_user) {
  for (const storage::User &holder : storage::users_with_unkeyed_pin(conn, store))
    if (holder.id != except_user && security::verify_password(*holder.pin_hash, pin))
      return true;
  return false;
}

json session_answer(storage::Connection &conn, int64_t user_id, const std::string &token) {
  json user = user_record(conn, user_id);
  json answer = {{"token", token}, {"user", user}};
  if (user["store_id"].is_number())
    answer["store"] = store_record(conn, user["store_id"]);
  return answer;
}

} // namespace vesk::cloud::api
