// What every API handler receives and the helpers it answers with.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "http/message.h"
#include "http/router.h"
#include "security/secret_box.h"
#include "storage/engine.h"

namespace vesk::cloud::api {

using json = nlohmann::json;

// The signed-in user behind a request's bearer token.
struct Identity {
  int64_t user_id = 0;
  std::optional<int64_t> store_id;
  std::string rank;
  std::string token_digest;
};

struct Settings {
  // Click-to-chat address: the phone's digits and "?text=" with the message are appended.
  std::string whatsapp_chat_url = "https://wa.me/";
  // Encrypts store secrets before they are stored; without it secrets cannot be saved.
  std::shared_ptr<const security::SecretBox> secret_box;
};

struct Call {
  const http::Request &request;
  json body;
  http::Params params;
  storage::Database &db;
  const Settings &settings;
  Identity who;

  int64_t store_id() const { return who.store_id.value_or(0); }
  // A path id that is a positive decimal integer; nullopt for anything else.
  std::optional<int64_t> path_id(const std::string &name = "id") const;
  std::string query(const std::string &key) const { return request.query_value(key); }
};

// Field name to list of messages, answered as 422.
class Errors {
public:
  void add(const std::string &field, const std::string &message) {
    fields_[field].push_back(message);
  }
  bool empty() const { return fields_.empty(); }
  const json &fields() const { return fields_; }

private:
  json fields_ = json::object();
};

http::Response ok(json body = json::object());
// As ok(), with status 201 for a record just made.
http::Response created(json body);
http::Response fail(int status, const std::string &message);
http::Response invalid(const Errors &errors, const std::string &message = "");
http::Response not_found(const std::string &what);

// Who may call a route.
enum class Access { Anyone, SignedIn, StoreUser, StoreAdmin };

using Handler = std::function<http::Response(Call &)>;

struct Route {
  Access access;
  Handler handler;
};

using RouteTable = http::Router<Route>;

} // namespace vesk::cloud::api
