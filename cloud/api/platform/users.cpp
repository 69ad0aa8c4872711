// Every user of the platform: list, one user with the PIN, create, update, delete and bulk status.
#include <regex>
#include <set>

#include "api/clock.h"
#include "api/input.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/pins.h"
#include "api/platform/rows.h"
#include "api/records.h"
#include "security/credentials.h"
#include "storage/platform/stores.h"
#include "storage/platform/users.h"
#include "storage/stores.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

const std::set<std::string> kRanks{"Super Admin", "Admin", "Staff"};
const std::set<std::string> kStatuses{"Active", "Inactive", "Suspended", "Blocked"};

// Anything but the two named ranks becomes "Cashier", so a rank added to kRanks needs its own case
// here. An unknown rank does not get through, since read_form reports it as an error.
std::string role_of(const std::string &rank) {
  return rank == "Super Admin" ? "Operator" : rank == "Admin" ? "Manager" : "Cashier";
}

std::string label(const storage::User &u) {
  return "User '" + u.name + "' <" + u.email + "> (#" + std::to_string(u.id) + ")";
}

// Takes the text exactly as sent. A missing or non-string value reads as empty, so the number
// 123456 counts as no password at all.
std::string secret_field(const json &body, const char *key) {
  return body.value(key, json()).is_string() ? body[key].get<std::string>() : std::string();
}

// The form read over `current`; a blank password or PIN keeps the stored one.
struct UserForm {
  // `user` is the stored record with the form's changes; the password and PIN stay beside it in
  // plain text until apply_secrets puts their stored forms into the record.
  storage::User user;
  std::string password, pin;
};

// Needs the connection because the email's uniqueness and the store's existence are checked in the
// database, so callers run it inside their transaction.
UserForm read_form(storage::Connection &c, const json &b, const storage::User &current,
                   bool creating, Errors &errors) {
  static const std::regex email_form(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
  UserForm form{current, secret_field(b, "password"), input::text(b, "pin")};
  storage::User &u = form.user;
  for (auto [key, target, limit] : {std::tuple{"name", &u.name, size_t{255}},
                                    {"email", &u.email, size_t{255}},
                                    {"phone", &u.phone, size_t{64}},
                                    {"rank", &u.rank, size_t{32}},
                                    {"status", &u.status, size_t{32}}}) {
    if (b.contains(key))
      *target = input::text(b, key);
    if (target->size() > limit)
      errors.add(key, std::string("The ") + key + " is too long.");
  }
  if (u.name.empty())
    errors.add("name", "The name field is required.");
  // The email is required here, as an empty one does not match. The lookup runs only for a
  // well-formed address, and finding the user's own record is no clash.
  if (!std::regex_match(u.email, email_form))
    errors.add("email", "The email must be a valid email address.");
  else if (auto holder = storage::find_user_by_email(c, u.email); holder && holder->id != u.id)
    errors.add("email", "The email has already been taken.");
  // A new user must have a password of at least 6 bytes. On update a blank one means "keep", but
  // "abc" is refused in both cases.
  if (creating ? form.password.size() < 6 : !form.password.empty() && form.password.size() < 6)
    errors.add("password", "The password must be at least 6 characters.");
  if (form.password.size() > 255)
    errors.add("password", "The password is too long.");
  if (!form.pin.empty() && !pins::valid(form.pin))
    errors.add("pin", "The PIN must be 4 to 8 digits.");
  // A blank rank becomes "Staff" before the check, both for a new user without one and for an
  // update that sends it empty. The blank status below becomes "Active" in the same way.
  if (u.rank.empty())
    u.rank = "Staff";
  if (!kRanks.count(u.rank))
    errors.add("rank", "The rank must be Super Admin, Admin or Staff.");
  if (u.status.empty())
    u.status = "Active";
  if (!kStatuses.count(u.status))
    errors.add("status", "The status must be Active, Inactive or Suspended.");
  // A missing key keeps the stored store. A key without a reference clears it, which is accepted
  // only for a Super Admin, and a reference to an unknown store is an error.
  if (b.contains("store_id")) {
    input::Reference store = input::reference(b, "store_id");
    u.store_id = store.present && store.valid ? std::optional<int64_t>(store.id) : std::nullopt;
    if (store.present && (!store.valid || !storage::find_store(c, store.id)))
      errors.add("store_id", "The selected store does not exist.");
  }
  // The platform's operators belong to no store; store users to exactly one.
  if (u.rank == "Super Admin")
    u.store_id.reset();
  else if (!u.store_id)
    errors.add("store_id", "A store user needs an assigned store.");
  // The role follows the rank only for a new user or a changed rank, so an update that leaves the
  // rank alone also leaves the stored role, even where it differs from role_of.
  if (creating || u.rank != current.rank)
    u.role = role_of(u.rank);
  return form;
}

// The slow hashes of the body's password and PIN, made before the transaction so the writer is
// not held while they are computed; empty when the body gives none that could be kept.
struct Hashed {
  std::string password, pin;
};

// Runs before the form is validated and reports nothing itself: a value that cannot be kept simply
// stays unhashed, and read_form names the error.
Hashed hash_secrets(const json &body) {
  Hashed hashed;
  std::string password = secret_field(body, "password");
  // These bounds must match those in read_form. If read_form accepted a password that is skipped
  // here, apply_secrets would answer with an error 500.
  if (password.size() >= 6 && password.size() <= 255)
    hashed.password = security::hash_password(password);
  std::string pin = input::text(body, "pin");
  if (pins::valid(pin))
    hashed.pin = security::hash_password(pin);
  return hashed;
}

// Applies the form's password and PIN. A PIN is filed under the user's store, so a user moved to
// another store keeps the PIN under the new one (or loses it when it cannot be read back).
std::optional<http::Response> apply_secrets(Call &call, storage::Connection &c, UserForm &form,
                                            const Hashed &hashed, const storage::User &current) {
  // Changes only the form's copy of the user. A returned response is a refusal, and the caller
  // must then stop before writing.
  storage::User &u = form.user;
  if (!form.password.empty()) {
    if (hashed.password.empty())
      return fail(500, "Internal server error.");
    u.password_hash = hashed.password;
  }
  // For a new user `current` is blank, so anyone with a store counts as moved, but there is no old
  // PIN to carry over.
  bool moved = u.store_id != current.store_id;
  // The PIN comes from the form or, for a user who changes store without typing one, from the old
  // sealed PIN. In other cases it stays unset.
  std::optional<std::string> pin;
  if (!form.pin.empty())
    pin = form.pin;
  else if (moved && current.pin_hash)
    pin = pins::open(call.settings, current.pin_sealed);
  // No PIN to file: a user who stays keeps the stored fields, while one who moved loses all three
  // together, since they were made for the old store.
  if (!pin) {
    if (moved)
      u.pin_hash.reset(), u.pin_lookup.reset(), u.pin_sealed.reset();
    return std::nullopt;
  }
  // Sealing needs the secret box for a typed and a carried PIN alike; a typed one must also have
  // its hash ready from hash_secrets.
  if (!call.settings.secret_box || (!form.pin.empty() && hashed.pin.empty()))
    return fail(500, "PINs cannot be stored.");
  // A carried PIN keeps its old hash, because the digits are the same; only the sealed form and
  // the lookup are renewed below.
  if (!form.pin.empty())
    u.pin_hash = hashed.pin;
  // Must run after the form has set the new store and before the check below, which reads the
  // lookup value filled in here.
  pins::seal_user_pin(call.settings, u, *pin);
  // A PIN has to be unique within a store, so a user without a store skips the check. The first
  // test goes by the lookup digest, the second by the PIN itself.
  if (u.store_id && (sp::pin_taken(c, *u.store_id, *u.pin_lookup, u.id) ||
                     pin_held_without_digest(c, *u.store_id, *pin, u.id))) {
    Errors errors;
    errors.add("pin", "This PIN is already used by someone in this store.");
    return invalid(errors);
  }
  return std::nullopt;
}

// Takes the whole form because a new password shows only there. It must run after apply_secrets,
// or a new PIN hash would not be in the record yet.
std::string changes(const storage::User &before, const UserForm &form) {
  const storage::User &after = form.user;
  std::string out;
  auto note = [&](const char *field, const std::string &a, const std::string &b) {
    if (a != b)
      out += (out.empty() ? "" : "; ") + std::string(field) + " '" + a + "' -> '" + b + "'";
  };
  // A store is written as "#12" and a missing one as "none", so that assigning and removing a
  // store both show up as a change.
  auto store = [](const storage::User &u) {
    return u.store_id ? "#" + std::to_string(*u.store_id) : std::string("none");
  };
  note("name", before.name, after.name);
  note("email", before.email, after.email);
  note("phone", before.phone, after.phone);
  note("rank", before.rank, after.rank);
  note("status", before.status, after.status);
  note("store", store(before), store(after));
  if (!form.password.empty())
    out += (out.empty() ? "" : "; ") + std::string("password changed");
  // Compares hashes, so a PIN carried to another store is not noted as changed, while one lost in
  // the move is.
  if (after.pin_hash != before.pin_hash)
    out += (out.empty() ? "" : "; ") + std::string("PIN changed");
  return out.empty() ? "no changes" : out;
}

// The operator may not lock themselves out.
std::optional<http::Response> self_lockout(const Call &call, const storage::User &after) {
  // Looks at the state after the change: operators may rename themselves, but an update that
  // leaves them with another rank or a status other than "Active" is refused.
  if (after.id == call.who.user_id && (after.rank != "Super Admin" || after.status != "Active"))
    return fail(422, "You cannot remove your own operator rank or deactivate your own account.");
  return std::nullopt;
}

// Adds the readable PIN to the shared row for the single-user answers. The list calls user_row
// directly and so goes without it.
json user_answer(Call &call, storage::Connection &c, const storage::User &u) {
  std::optional<std::string> store_name;
  if (u.store_id)
    if (auto store = sp::store_label(c, *u.store_id))
      store_name = store->name;
  json row = user_row(u, store_name);
  // A sealed PIN that cannot be opened is shown as null, even though has_pin in the same row may
  // be true.
  auto pin = pins::open(call.settings, u.pin_sealed);
  row["pin"] = pin ? json(*pin) : json(nullptr);
  return row;
}

http::Response list(Call &call) {
  auto request = read_list(call);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  auto conn = call.db.connection();
  auto found = sp::list_users(*conn, {call.query("rank"), call.query("status")}, req);
  json data = json::array();
  for (const sp::UserRow &row : found.rows)
    data.push_back(user_row(row.user, row.store_name));
  return listed(std::move(data), found.total, req);
}

http::Response show(Call &call) {
  auto id = call.path_id();
  auto conn = call.db.connection();
  // A malformed id and an unknown user get the same "not found" answer.
  auto user = id ? storage::find_user(*conn, *id) : std::nullopt;
  if (!user)
    return not_found("User");
  return ok({{"user", user_answer(call, *conn, *user)}});
}

http::Response create(Call &call) {
  Hashed hashed = hash_secrets(call.body);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    Errors errors;
    storage::User blank;
    blank.status = "Active";
    UserForm form = read_form(c, call.body, blank, true, errors);
    if (!errors.empty())
      return invalid(errors);
    // Comes after the validation because it relies on a checked PIN and on the store already being
    // settled.
    if (auto refusal = apply_secrets(call, c, form, hashed, blank))
      return *refusal;
    form.user.created_at = clock::now_iso();
    // The new id is put back into the form's user, since the audit line and the answer both read
    // it from there.
    form.user.id = storage::insert_user(c, form.user);
    audit::record(call, c, "USER_CREATED",
                  label(form.user) + " created with rank " + form.user.rank, form.user.store_id);
    return created(
        {{"user", user_answer(call, c, form.user)}, {"message", "User created successfully"}});
  });
}

http::Response update(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("User");
  Hashed hashed = hash_secrets(call.body);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto current = storage::find_user(c, *id);
    if (!current)
      return not_found("User");
    Errors errors;
    UserForm form = read_form(c, call.body, *current, false, errors);
    if (!errors.empty())
      return invalid(errors);
    // Judges the validated form, where a blank rank has already become "Staff", and stops before
    // anything is written.
    if (auto refusal = self_lockout(call, form.user))
      return *refusal;
    if (auto refusal = apply_secrets(call, c, form, hashed, *current))
      return *refusal;
    sp::update_user(c, form.user);
    // Signed out at once when blocked or given a new password.
    if (form.user.status != "Active")
      storage::set_user_status(c, form.user.id, form.user.status);
    else if (!form.password.empty())
      sp::revoke_user_tokens(c, form.user.id, call.who.token_digest);
    // `current` still holds the values from before the update, which is what the list of changes
    // is compared with.
    audit::record(call, c, "USER_UPDATED",
                  label(form.user) + " updated: " + changes(*current, form), form.user.store_id);
    return ok(
        {{"user", user_answer(call, c, form.user)}, {"message", "User updated successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("User");
  // Needs no database read, so it is answered before the transaction opens.
  if (*id == call.who.user_id)
    return fail(422, "You cannot delete your own account.");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The user is read first because the audit line needs the name, email and store after the
    // record is deleted.
    auto user = storage::find_user(c, *id);
    if (!user || !sp::delete_user(c, *id))
      return not_found("User");
    audit::record(call, c, "USER_DELETED", label(*user) + " deleted", user->store_id);
    return ok({{"message", "User deleted successfully"}});
  });
}

http::Response bulk(Call &call) {
  // Also hands over the caller's own id as the last argument, which the bulk calls for products
  // and stores do not.
  return bulk_action(
      call, "users", {"activate", "deactivate", "delete"}, "user",
      [&](storage::Connection &c, const std::string &action, int64_t id) {
        auto user = storage::find_user(c, id);
        if (action == "delete") {
          sp::delete_user(c, id);
          audit::record(call, c, "USER_DELETED", label(*user) + " deleted", user->store_id);
          return;
        }
        // "deactivate" means "Inactive" for users, whereas for stores it means "Blocked".
        std::string status = action == "activate" ? "Active" : "Inactive";
        // A user who already has the status is passed over, so the audit trail holds only real
        // changes.
        if (user->status == status)
          return;
        storage::set_user_status(c, id, status);
        audit::record(call, c, action == "activate" ? "USER_ACTIVATED" : "USER_DEACTIVATED",
                      label(*user) + " status '" + user->status + "' -> '" + status + "'",
                      user->store_id);
      },
      call.who.user_id);
}

} // namespace

// The answers of show, create and update carry the user's readable PIN, so Access::Operator on
// these routes must not be loosened.
void add_user_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/users", {Access::Operator, list});
  routes.add("POST", "/v1/superadmin/users", {Access::Operator, create});
  routes.add("POST", "/v1/superadmin/users/bulk", {Access::Operator, bulk});
  routes.add("GET", "/v1/superadmin/users/:id", {Access::Operator, show});
  routes.add("PUT", "/v1/superadmin/users/:id", {Access::Operator, update});
  routes.add("DELETE", "/v1/superadmin/users/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
