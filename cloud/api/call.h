// What every API handler receives and the helpers it answers with.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "api/sign_in_limits.h"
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
  // Encrypts store secrets before they are stored and keys the PIN index; without it secrets
  // cannot be saved and PINs cannot be set or used.
  std::shared_ptr<const security::SecretBox> secret_box;

  // A token unused for this long, or older than the maximum age, is refused and removed.
  int64_t token_idle_seconds = 14 * 24 * 3600;
  int64_t token_max_age_seconds = 30 * 24 * 3600;
  // Failed sign-ins allowed per account (or per store for PINs) and per address in one window.
  int sign_in_max_failures = 10;
  int sign_in_address_max_failures = 30;
  int64_t sign_in_window_seconds = 15 * 60;
  std::shared_ptr<SignInLimits> sign_in_limits = std::make_shared<SignInLimits>();

  // Seconds since the epoch; tests replace it.
  std::function<int64_t()> now_seconds = [] { return static_cast<int64_t>(std::time(nullptr)); };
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
// 429 with the seconds to wait, in the body and as Retry-After.
http::Response too_many_attempts(int64_t retry_after_seconds);

// Who may call a route. Operator routes are the platform operator's ("Super Admin") alone.
enum class Access { Anyone, SignedIn, StoreUser, StoreAdmin, Operator };

using Handler = std::function<http::Response(Call &)>;

// Body limits by kind of route.
inline constexpr size_t kSignInBody = 8 * 1024;
inline constexpr size_t kFormBody = 256 * 1024;
inline constexpr size_t kCheckoutBody = 512 * 1024;
inline constexpr size_t kUploadBody = 16 * 1024 * 1024;

struct Route {
  Access access;
  Handler handler;
  size_t max_body = kFormBody;
  // Checkout and upload recognise a repeated sale by its invoice number, amount, date and time;
  // every other store write applies a `client_ref` once.
  bool own_duplicate_rule = false;
};

using RouteTable = http::Router<Route>;

} // namespace vesk::cloud::api
