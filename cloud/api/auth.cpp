// Sign-in calls: login, verify-pin, register-company, me, logout.
#include <regex>

#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/records.h"
#include "security/credentials.h"
#include "storage/tokens.h"
#include "storage/users.h"

namespace vesk::cloud::api {

namespace {

constexpr size_t kMinPassword = 6;
constexpr size_t kMaxField = 255;

bool email_form(const std::string &email) {
  static const std::regex form(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
  return email.size() <= kMaxField && std::regex_match(email, form);
}

http::Response login(Call &call) {
  std::string email = input::text(call.body, "email");
  std::string password = call.body.value("password", json()).is_string()
                             ? call.body["password"].get<std::string>()
                             : std::string();
  Errors errors;
  if (email.empty())
    errors.add("email", "The email field is required.");
  if (password.empty())
    errors.add("password", "The password field is required.");
  if (!errors.empty())
    return invalid(errors);

  auto conn = call.db.connection();
  std::optional<int64_t> user_id;
  std::string hash;
  if (auto user = storage::find_user_by_email(*conn, email); user && user->status == "Active") {
    user_id = user->id;
    hash = user->password_hash;
  }
  bool good = user_id ? security::verify_password(hash, password)
                      : (security::verify_dummy(password), false);
  if (!good) {
    errors.add("email", "These credentials do not match our records.");
    return invalid(errors, "Invalid email or password.");
  }
  std::string token =
      call.db.write([&](storage::Connection &c) { return issue_token(c, *user_id); });
  json answer = session_answer(*conn, *user_id, token);
  answer["message"] = "Login successful";
  return ok(std::move(answer));
}

http::Response verify_pin(Call &call) {
  std::string pin = input::text(call.body, "pin");
  input::Reference store = input::reference(call.body, "store_id");
  Errors errors;
  if (pin.size() < 4 || pin.size() > 8 || pin.find_first_not_of("0123456789") != std::string::npos)
    errors.add("pin", "The PIN must be 4 to 8 digits.");
  if (store.present && !store.valid)
    errors.add("store_id", "The store id is not valid.");
  if (!errors.empty())
    return invalid(errors);

  auto conn = call.db.connection();
  // Without a store id every PIN holder is a candidate; a store id narrows it to that store.
  auto candidates = storage::pin_holders(
      *conn, store.present ? std::optional<int64_t>(store.id) : std::nullopt, 50);
  for (auto &[id, hash] : candidates) {
    if (!security::verify_password(hash, pin))
      continue;
    std::string token = call.db.write([&](storage::Connection &c) { return issue_token(c, id); });
    json answer = session_answer(*conn, id, token);
    answer["message"] = "PIN verified";
    return ok(std::move(answer));
  }
  if (candidates.empty())
    security::verify_dummy(pin);
  errors.add("pin", "The PIN is not correct.");
  return invalid(errors);
}

http::Response register_company(Call &call) {
  const json &b = call.body;
  std::string company = input::text(b, "company_name"), name = input::text(b, "name"),
              email = input::text(b, "email"), phone = input::text(b, "phone"),
              currency = input::text(b, "currency"), address = input::text(b, "address");
  std::string password =
      b.value("password", json()).is_string() ? b["password"].get<std::string>() : "";
  std::string confirmation = b.value("password_confirmation", json()).is_string()
                                 ? b["password_confirmation"].get<std::string>()
                                 : "";
  if (currency.empty())
    currency = "₹";

  Errors errors;
  if (company.empty())
    errors.add("company_name", "The store / company name is required.");
  if (name.empty())
    errors.add("name", "The owner name is required.");
  if (email.empty())
    errors.add("email", "The email field is required.");
  else if (!email_form(email))
    errors.add("email", "The email must be a valid email address.");
  if (password.size() < kMinPassword)
    errors.add("password", "The password must be at least 6 characters.");
  else if (password != confirmation)
    errors.add("password", "The password confirmation does not match.");
  for (auto [field, value] : {std::pair{"company_name", &company},
                              {"name", &name},
                              {"phone", &phone},
                              {"currency", &currency},
                              {"address", &address}})
    if (value->size() > kMaxField)
      errors.add(field, "This field is too long.");
  if (errors.empty()) {
    auto conn = call.db.connection();
    if (storage::email_taken(*conn, email))
      errors.add("email", "The email has already been taken.");
  }
  if (!errors.empty())
    return invalid(errors);

  // Hashing is slow on purpose; do it before taking the writer lock.
  std::string hash = security::hash_password(password);
  if (hash.empty())
    return fail(500, "Internal server error.");
  std::optional<int64_t> user_id =
      call.db.write([&](storage::Connection &c) -> std::optional<int64_t> {
        if (storage::email_taken(c, email))
          return std::nullopt;
        std::string now = clock::now_iso();
        storage::Store store;
        store.name = company, store.email = email, store.phone = phone, store.address = address;
        store.currency = currency, store.created_at = now;
        storage::User owner;
        owner.store_id = storage::insert_store(c, store);
        owner.name = name, owner.email = email, owner.phone = phone, owner.password_hash = hash;
        owner.rank = "Admin", owner.role = "Owner", owner.created_at = now;
        return storage::insert_user(c, owner);
      });
  if (!user_id) {
    errors.add("email", "The email has already been taken.");
    return invalid(errors);
  }
  std::string token =
      call.db.write([&](storage::Connection &c) { return issue_token(c, *user_id); });
  auto conn = call.db.connection();
  json answer = session_answer(*conn, *user_id, token);
  answer["message"] = "Company registered successfully";
  return created(std::move(answer));
}

http::Response me(Call &call) {
  auto conn = call.db.connection();
  json answer = {{"user", user_record(*conn, call.who.user_id)}};
  if (call.who.store_id)
    answer["store"] = store_record(*conn, *call.who.store_id);
  return ok(std::move(answer));
}

http::Response logout(Call &call) {
  call.db.write([&](storage::Connection &c) { storage::delete_token(c, call.who.token_digest); });
  return ok({{"message", "Logged out successfully"}});
}

} // namespace

void add_auth_routes(RouteTable &routes) {
  routes.add("POST", "/v1/auth/login", {Access::Anyone, login});
  routes.add("POST", "/v1/auth/verify-pin", {Access::Anyone, verify_pin});
  routes.add("POST", "/v1/auth/register-company", {Access::Anyone, register_company});
  routes.add("GET", "/v1/auth/me", {Access::SignedIn, me});
  routes.add("POST", "/v1/auth/logout", {Access::SignedIn, logout});
}

} // namespace vesk::cloud::api
