#include "api/records.h"

#include "api/clock.h"
#include "security/credentials.h"

namespace vesk::cloud::api {

using json = nlohmann::json;

json user_record(storage::Connection &conn, int64_t user_id) {
  auto row = conn.query("SELECT id, store_id, name, email, phone, rank, role, status, created_at, "
                        "pin_hash IS NOT NULL FROM users WHERE id = ?",
                        {user_id});
  if (!row.next())
    return nullptr;
  return {{"id", row.integer(0)},
          {"store_id", row.is_null(1) ? json(nullptr) : json(row.integer(1))},
          {"name", row.text(2)},
          {"email", row.text(3)},
          {"phone", row.text(4)},
          {"rank", row.text(5)},
          {"role", row.text(6)},
          {"status", row.text(7)},
          {"has_pin", row.integer(9) != 0},
          {"created_at", row.text(8)}};
}

json store_record(storage::Connection &conn, int64_t store_id) {
  auto row = conn.query("SELECT id, name, email, phone, address, currency, balance, settings, "
                        "secrets, status, created_at FROM stores WHERE id = ?",
                        {store_id});
  if (!row.next())
    return nullptr;
  json store = json::parse(row.text(7), nullptr, false);
  if (!store.is_object())
    store = json::object();
  store.update(json{{"id", row.integer(0)},
                    {"name", row.text(1)},
                    {"email", row.text(2)},
                    {"phone", row.text(3)},
                    {"address", row.text(4)},
                    {"currency", row.text(5)},
                    {"balance", row.real(6)},
                    {"status", row.text(9)},
                    {"created_at", row.text(10)}});
  json secrets = json::parse(row.text(8), nullptr, false);
  for (const char *field : kSecretFields) {
    bool set = secrets.is_object() && secrets.contains(field) &&
               !secrets[field].get_ref<const std::string &>().empty();
    store[field] = "";
    store[std::string(field) + "_set"] = set;
  }
  return store;
}

std::string issue_token(storage::Connection &conn, int64_t user_id) {
  std::string token = security::new_token();
  conn.run("INSERT INTO tokens (hash, user_id, created_at) VALUES (?, ?, ?)",
           {security::token_digest(token), user_id, clock::now_iso()});
  return token;
}

json session_answer(storage::Connection &conn, int64_t user_id, const std::string &token) {
  json user = user_record(conn, user_id);
  json answer = {{"token", token}, {"user", user}};
  if (user["store_id"].is_number())
    answer["store"] = store_record(conn, user["store_id"]);
  return answer;
}

} // namespace vesk::cloud::api
