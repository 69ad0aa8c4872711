// The store's users: listed for everyone in the store, added and removed by its administrator.
#include <regex>

#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/platform/audit.h"
#include "api/records.h"
#include "security/credentials.h"
#include "storage/users.h"

namespace vesk::cloud::api {

namespace {

http::Response list(Call &call) {
  auto conn = call.db.connection();
  json staffs = json::array();
  for (const storage::User &user : storage::store_users(*conn, call.store_id()))
    staffs.push_back(user_record(user));
  return ok({{"staffs", std::move(staffs)}});
}

// Checks run in two rounds: the form of the fields first, from the body alone, then inside the
// write whether email and PIN are still free. Each round gathers its faults, so one answer names
// them all; the second starts only when the first found none.
http::Response create(Call &call) {
  static const std::regex email_form(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
  const json &b = call.body;
  std::string name = input::text(b, "name"), email = input::text(b, "email"),
              phone = input::text(b, "phone"), role = input::text(b, "role"),
              pin = input::text(b, "pin");
  // A password that is missing or not a string becomes empty here and then fails the length check.
  std::string password =
      b.value("password", json()).is_string() ? b["password"].get<std::string>() : "";
  if (role.empty())
    role = "Cashier";
  Errors errors;
  if (name.empty() || name.size() > 255)
    errors.add("name", "The name field is required.");
  if (!std::regex_match(email, email_form) || email.size() > 255)
    errors.add("email", "The email must be a valid email address.");
  if (password.size() < 6)
    errors.add("password", "The password must be at least 6 characters.");
  // The PIN is optional, so an empty one passes. It stays text, which keeps leading zeros: 0042 is
  // valid, 123 is too short and 12a4 holds a letter.
  if (!pin.empty() && (pin.size() < 4 || pin.size() > 8 ||
                       pin.find_first_not_of("0123456789") != std::string::npos))
    errors.add("pin", "The PIN must be 4 to 8 digits.");
  if (role.size() > 64 || phone.size() > 32)
    errors.add("role", "The role or phone is too long.");
  if (!errors.empty())
    return invalid(errors);

  std::string hash = security::hash_password(password);
  std::optional<std::string> pin_hash, lookup, sealed;
  if (!pin.empty()) {
    // Without a secret box the PIN cannot be sealed, so the request ends before anything is
    // written; a user without a PIN can still be created.
    if (!call.settings.secret_box)
      return fail(500, "PINs cannot be stored.");
    pin_hash = security::hash_password(pin);
    lookup = pin_lookup(call.settings, call.store_id(), pin);
    sealed = call.settings.secret_box->seal(pin); // for the platform operator's reveal
  }
  // Hashing is slow: PINs without a digest are compared before the write, not inside it.
  bool held_without_digest =
      lookup && pin_held_without_digest(*call.db.connection(), call.store_id(), pin);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The email check and the PIN lookup share this write with the insert; done earlier, they
    // would let another request take the value in between.
    Errors taken;
    if (storage::email_taken(c, email))
      taken.add("email", "The email has already been taken.");
    if (lookup && (held_without_digest || storage::find_user_by_pin(c, call.store_id(), *lookup)))
      taken.add("pin", "This PIN is already used by someone in this store.");
    if (!taken.empty())
      return invalid(taken);
    storage::User staff;
    staff.store_id = call.store_id();
    staff.name = name, staff.email = email, staff.phone = phone, staff.password_hash = hash;
    staff.pin_hash = pin_hash, staff.pin_lookup = lookup, staff.pin_sealed = sealed;
    // The rank is fixed and only the role comes from the caller, so a rank sent in the body has no
    // effect.
    staff.rank = "Staff", staff.role = role;
    staff.created_at = clock::now_iso();
    int64_t id = storage::insert_user(c, staff);
    audit::record(call, c, "USER_CREATED",
                  "User '" + name + "' <" + email + "> (#" + std::to_string(id) +
                      ") created by the store with role " + role);
    return created(
        {{"staff", user_record(c, id)}, {"message", "Staff member created successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Staff member");
  if (*id == call.who.user_id)
    return fail(422, "You cannot remove your own account.");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Loaded before the delete because the audit entry needs the name and email. The search is by
    // id alone; the store id goes to delete_staff, and a false from it gives the same 404 as an
    // unknown id.
    auto staff = storage::find_user(c, *id);
    if (!staff || !storage::delete_staff(c, call.store_id(), *id))
      return not_found("Staff member");
    audit::record(call, c, "USER_DELETED",
                  "User '" + staff->name + "' <" + staff->email + "> (#" + std::to_string(*id) +
                      ") removed by the store");
    return ok({{"message", "Staff member removed"}});
  });
}

} // namespace

void add_staff_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/staffs", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/staffs", {Access::StoreAdmin, create});
  routes.add("DELETE", "/v1/vendor/staffs/:id", {Access::StoreAdmin, remove});
}

} // namespace vesk::cloud::api
