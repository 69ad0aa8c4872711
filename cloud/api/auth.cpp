// Sign-in calls: login, verify-pin, register-company, me, logout.
#include <algorithm>
#include <cctype>
#include <regex>

#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/platform/audit.h"
#include "api/records.h"
#include "security/credentials.h"
#include "storage/stores.h"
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

// The limits a sign-in must be under before any hash is computed: the caller's address and the
// account (or, for PINs, the store) it tries.
struct Attempt {
  Call &call;
  std::string subject; // "account:<e-mail>" or "store:<id>"

  // The prefixes keep addresses, accounts and stores apart, since all three kinds of key go into
  // the same sign_in_limits.
  std::string address_key() const { return "address:" + call.request.remote_address; }
  int64_t now() const { return call.settings.now_seconds(); }

  // The address is looked at first; if it is blocked, the subject is not asked about and the wait
  // told is the address's. nullopt means the attempt may go on.
  std::optional<http::Response> refused() const {
    const Settings &s = call.settings;
    auto wait = s.sign_in_limits->blocked(address_key(), s.sign_in_address_max_failures, now());
    if (!wait)
      wait = s.sign_in_limits->blocked(subject, s.sign_in_max_failures, now());
    if (wait)
      return too_many_attempts(*wait);
    return std::nullopt;
  }
  // One wrong secret counts twice, so many accounts tried from one address add up under the
  // address, and one account tried from many addresses adds up under the subject.
  void failed() const {
    call.settings.sign_in_limits->failed(address_key(), call.settings.sign_in_window_seconds,
                                         now());
    call.settings.sign_in_limits->failed(subject, call.settings.sign_in_window_seconds, now());
  }
};

// A user whose account or store is not active signs in no more; told only after the right secret.
std::optional<http::Response> inactive(storage::Connection &conn, const storage::User &user) {
  if (user.status != "Active")
    return fail(403, "This account is not active.");
  // A user without a store skips this check; a store id whose store cannot be found is treated
  // like an inactive store.
  if (user.store_id) {
    auto store = storage::find_store(conn, *user.store_id);
    if (!store || store->status != "Active")
      return fail(403, "This store is not active.");
  }
  return std::nullopt;
}

// Last step of login, verify_pin and register_company. Nothing here looks at a secret or a status,
// so the caller must have settled both. The token is written first, then the answer is read
// through conn.
http::Response signed_in(Call &call, storage::Connection &conn, int64_t user_id,
                         const char *message) {
  std::string token =
      call.db.write([&](storage::Connection &c) { return issue_token(c, user_id, call.settings); });
  json answer = session_answer(conn, user_id, token);
  answer["message"] = message;
  return ok(std::move(answer));
}

http::Response login(Call &call) {
  std::string email = input::text(call.body, "email");
  // A missing or non-string password becomes an empty string and ends as a 422 below;
  // get<std::string>() on a number would throw.
  std::string password = call.body.value("password", json()).is_string()
                             ? call.body["password"].get<std::string>()
                             : std::string();
  Errors errors;
  if (email.empty() || email.size() > kMaxField)
    errors.add("email", "The email field is required.");
  if (password.empty() || password.size() > kMaxField)
    errors.add("password", "The password field is required.");
  if (!errors.empty())
    return invalid(errors);

  std::string lowered = email;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  Attempt attempt{call, "account:" + lowered};
  if (auto refusal = attempt.refused())
    return *refusal;
  auto conn = call.db.connection();
  auto user = storage::find_user_by_email(*conn, email);
  // An unknown account costs the same hash as a known one.
  bool good = user ? security::verify_password(user->password_hash, password)
                   : (security::verify_dummy(password), false);
  // An unknown e-mail and a wrong password are counted and answered alike, so the answer does not
  // tell which accounts exist.
  if (!good) {
    attempt.failed();
    errors.add("email", "These credentials do not match our records.");
    return invalid(errors, "Invalid email or password.");
  }
  // Clears the account's count only: the address keeps its failures, so one good sign-in does not
  // give it fresh tries at other accounts. From here on user is set, as good is true only for a
  // found account.
  call.settings.sign_in_limits->forget(attempt.subject);
  if (auto refusal = inactive(*conn, *user))
    return *refusal;
  return signed_in(call, *conn, user->id, "Login successful");
}

// PINs stored before they were found by digest have none yet: the PIN is checked against each such
// holder of the store, and the one it matches gets its digest, so it is found in one step from then
// on and no staff member has to be given a new PIN. Without such holders it costs one dummy hash,
// as a known PIN costs one real hash.
std::optional<storage::User> unkeyed_pin_holder(Call &call, storage::Connection &conn,
                                                int64_t store, const std::string &pin,
                                                const std::string &lookup) {
  auto holders = storage::users_with_unkeyed_pin(conn, store);
  if (holders.empty())
    security::verify_dummy(pin);
  for (storage::User &holder : holders) {
    if (!security::verify_password(*holder.pin_hash, pin))
      continue;
    // Written only once a hash has matched, so the writer lock is not held while the holders are
    // tried and a wrong PIN stores nothing.
    call.db.write(
        [&](storage::Connection &c) { storage::set_pin_lookup(c, store, holder.id, lookup); });
    return std::move(holder);
  }
  return std::nullopt;
}

// A PIN is tried within one store only, found by its keyed digest: one hash per attempt.
http::Response verify_pin(Call &call) {
  std::string pin = input::text(call.body, "pin");
  input::Reference store = input::reference(call.body, "store_id");
  Errors errors;
  // The PIN stays text so that leading zeros count: "0042" is valid, "42" is too short and "12a4"
  // fails on the letter.
  if (pin.size() < 4 || pin.size() > 8 || pin.find_first_not_of("0123456789") != std::string::npos)
    errors.add("pin", "The PIN must be 4 to 8 digits.");
  if (!store.present)
    errors.add("store_id", "The store is required for a PIN sign-in.");
  else if (!store.valid)
    errors.add("store_id", "The store id is not valid.");
  if (!errors.empty())
    return invalid(errors);
  // The digest is keyed through secret_box, so without it no PIN can be looked up. Answered before
  // the Attempt is made, this counts as no failure.
  if (!call.settings.secret_box)
    return fail(500, "PIN sign-in is not available.");

  // All staff of a store share this count: by default, wrong PINs from different people add up
  // towards the same limit of 10 in 15 minutes.
  Attempt attempt{call, "store:" + std::to_string(store.id)};
  if (auto refusal = attempt.refused())
    return *refusal;
  auto conn = call.db.connection();
  std::string lookup = pin_lookup(call.settings, store.id, pin);
  auto user = storage::find_user_by_pin(*conn, store.id, lookup);
  // A digest hit is checked against that user's own hash, with no fallback if it fails. A miss, or
  // a user without pin_hash, goes to unkeyed_pin_holder, whose result replaces user. Either way
  // user is set whenever good is true, which the dereferences below rely on.
  bool good = user && user->pin_hash
                  ? security::verify_password(*user->pin_hash, pin)
                  : (user = unkeyed_pin_holder(call, *conn, store.id, pin, lookup)).has_value();
  if (!good) {
    attempt.failed();
    errors.add("pin", "The PIN is not correct.");
    return invalid(errors);
  }
  if (auto refusal = inactive(*conn, *user))
    return *refusal;
  return signed_in(call, *conn, user->id, "PIN verified");
}

// Runs the cheap checks first, then the hash, then one write for store, owner and audit entry, and
// finally signs the owner in.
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
  // The database is asked only once the fields pass, and conn ends with this block, before the
  // slow hashing.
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
        // Asked again because another registration may have taken the e-mail while the hash was
        // computed. It returns before the first insert, so there is nothing to undo.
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
        int64_t owner_id = storage::insert_user(c, owner);
        audit::record(call, c, "STORE_CREATED",
                      "Store '" + company + "' (#" + std::to_string(*owner.store_id) +
                          ") registered by its owner <" + email + ">",
                      owner.store_id, owner_id);
        return owner_id;
      });
  if (!user_id) {
    errors.add("email", "The email has already been taken.");
    return invalid(errors);
  }
  auto conn = call.db.connection();
  http::Response answer = signed_in(call, *conn, *user_id, "Company registered successfully");
  answer.status = 201;
  return answer;
}

// The records are read from the database on each call. For a user without a store the "store" key
// is absent, not null.
http::Response me(Call &call) {
  auto conn = call.db.connection();
  json answer = {{"user", user_record(*conn, call.who.user_id)}};
  if (call.who.store_id)
    answer["store"] = store_record(*conn, *call.who.store_id);
  return ok(std::move(answer));
}

// Removes just the token this request came with, by its digest; the user's other tokens are left
// alone.
http::Response logout(Call &call) {
  call.db.write([&](storage::Connection &c) { storage::delete_token(c, call.who.token_digest); });
  return ok({{"message", "Logged out successfully"}});
}

} // namespace

// The routes open to Anyone are reached without a token and take at most kSignInBody, 8 KiB; the
// last two keep Route's default of 256 KiB.
void add_auth_routes(RouteTable &routes) {
  routes.add("POST", "/v1/auth/login", {Access::Anyone, login, kSignInBody});
  routes.add("POST", "/v1/auth/verify-pin", {Access::Anyone, verify_pin, kSignInBody});
  routes.add("POST", "/v1/auth/register-company", {Access::Anyone, register_company, kSignInBody});
  routes.add("GET", "/v1/auth/me", {Access::SignedIn, me});
  routes.add("POST", "/v1/auth/logout", {Access::SignedIn, logout});
}

} // namespace vesk::cloud::api
