/*
 * Checks and makes PINs, and moves them in and out of sealed form with the service's secret box.
 * Reading answers nullopt when the box or the sealed text is absent, whereas sealing uses the box
 * without a check, so callers must make sure it exists.
 */
#include "api/platform/pins.h"

#include <nlohmann/json.hpp>

#include "api/records.h"
#include "security/credentials.h"

namespace vesk::cloud::api::pins {

namespace {

constexpr const char *kStorePinKey = "pin";

// Text that does not parse, or is not an object, counts as an empty object instead of throwing.
nlohmann::json document(const std::string &text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  return doc.is_object() ? doc : nlohmann::json::object();
}

} // namespace

bool valid(const std::string &pin) {
  return pin.size() >= 4 && pin.size() <= 8 &&
         pin.find_first_not_of("0123456789") == std::string::npos;
}

// Always four digits without a leading zero, which `valid` accepts.
std::string random_pin() { return std::to_string(security::random_between(1000, 9999)); }

std::optional<std::string> open(const Settings &settings,
                                const std::optional<std::string> &sealed) {
  if (!sealed || !settings.secret_box)
    return std::nullopt;
  return settings.secret_box->open(*sealed);
}

void seal_user_pin(const Settings &settings, storage::User &user, const std::string &pin) {
  // A user without a store is filed under store 0.
  user.pin_lookup = pin_lookup(settings, user.store_id.value_or(0), pin);
  user.pin_sealed = settings.secret_box->seal(pin);
}

std::optional<std::string> store_pin(const Settings &settings, const storage::Store &store) {
  nlohmann::json secrets = document(store.secrets);
  if (!secrets.contains(kStorePinKey) || !secrets[kStorePinKey].is_string())
    return std::nullopt;
  return open(settings, secrets[kStorePinKey].get<std::string>());
}

std::string with_store_pin(const Settings &settings, const std::string &secrets,
                           const std::string &pin) {
  nlohmann::json doc = document(secrets);
  doc[kStorePinKey] = settings.secret_box->seal(pin);
  return doc.dump();
}

} // namespace vesk::cloud::api::pins
