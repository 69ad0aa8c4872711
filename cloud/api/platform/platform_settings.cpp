// The platform's settings: branding and contact, release downloads, outgoing mail and the default
// receipt texts. The mail password and the default store PIN are write-only and sealed at rest: an
// answer carries them empty with "<name>_set", and a blank one on save keeps the stored value.
#include "api/platform/platform_settings.h"

#include <regex>
#include <vector>

#include "api/clock.h"
#include "api/input.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/mail.h"
#include "api/platform/pins.h"
#include "storage/platform/settings.h"

namespace vesk::cloud::api::platform {

namespace {

// The kind decides which rule `check` applies to a value. Secret and Pin also make a setting
// write-only, which changes how it is shown and saved.
enum class Kind { Line, LongText, Email, Url, Host, Port, Seconds, Choice, Secret, Pin };

// One row of the settings table. `choices` is read only for Kind::Choice and stays empty for the
// others.
struct Setting {
  const char *key;
  const char *fallback;
  Kind kind;
  std::vector<std::string> choices = {};
};

// Joined to the file name after it as adjacent string literals, so both parts must be literals.
#define VESK_RELEASE "https://downloads.vesk.local/releases/v2.4.0/"

// The table drives defaults, saving and answers alike. A key in a request that is not listed here
// is ignored, and a stored one that is not listed never appears in an answer. A new setting needs
// only a row here, plus a rule in `check` if its kind is new.
const std::vector<Setting> kSettings{
    {"app_name", "Vesk - ERP Portal", Kind::Line},
    {"support_email", "support@vesk.local", Kind::Email},
    {"support_phone", "+1 (800) 000-0000", Kind::Line},
    {"default_currency", "₹", Kind::Line},
    {"sync_interval_seconds", "30", Kind::Seconds},
    {"receipt_header", "Vesk - ERP\nThank you for your visit!", Kind::LongText},
    {"receipt_footer", "Please retain receipt for exchange within 7 days.", Kind::LongText},
    {"download_version", "v2.4.0", Kind::Line},
    {"download_release_date", "August 2026", Kind::Line},
    {"download_android_playstore", "https://downloads.vesk.local/android/", Kind::Url},
    {"download_android_apk", VESK_RELEASE "vesk-pos-2.4.0.apk", Kind::Url},
    {"download_windows_exe", VESK_RELEASE "vesk-setup-2.4.0-x64.exe", Kind::Url},
    {"download_windows_portable", VESK_RELEASE "vesk-portable-2.4.0-x64.zip", Kind::Url},
    {"download_mac_arm", VESK_RELEASE "vesk-2.4.0-arm64.dmg", Kind::Url},
    {"download_mac_intel", VESK_RELEASE "vesk-2.4.0-x64.dmg", Kind::Url},
    {"download_linux_appimage", VESK_RELEASE "vesk-2.4.0-x86_64.AppImage", Kind::Url},
    {"download_linux_deb", VESK_RELEASE "vesk_2.4.0_amd64.deb", Kind::Url},
    {"download_changelog",
     "• Offline-first counter that keeps selling without a network\n"
     "• Terminal codes keep invoice numbers unique across counters\n"
     "• Platform console with stores, payouts, expenses and audit trail\n"
     "• Faster catalogue and customer search on large stores",
     Kind::LongText},
    {"mail_mailer", "smtp", Kind::Choice, {"smtp", "sendmail", "log"}},
    {"mail_host", "localhost", Kind::Host},
    {"mail_port", "587", Kind::Port},
    {"mail_username", "", Kind::Line},
    {"mail_password", "", Kind::Secret},
    {"mail_encryption", "tls", Kind::Choice, {"tls", "ssl", "none"}},
    {"mail_from_address", "noreply@vesk.local", Kind::Email},
    {"mail_from_name", "Vesk - ERP", Kind::Line},
    // Shown on the detail of a store that has no PIN of its own.
    {"default_store_pin", "", Kind::Pin},
};

#undef VESK_RELEASE

bool write_only(const Setting &s) { return s.kind == Kind::Secret || s.kind == Kind::Pin; }

// The bytes are read as unsigned, so those of UTF-8 text, 0x80 and above, are not taken for
// control characters. Tabs and line breaks pass only when `lines_allowed` is set.
bool has_control(const std::string &text, bool lines_allowed) {
  for (unsigned char c : text)
    if ((c < 0x20 && !(lines_allowed && (c == '\n' || c == '\r' || c == '\t'))) || c == 0x7f)
      return true;
  return false;
}

// The problem with a value, or nothing when it can be kept.
std::optional<std::string> check(const Setting &s, const std::string &v) {
  static const std::regex email(R"([^@\s"<>]+@[^@\s"<>]+\.[^@\s"<>]+)");
  static const std::regex host(R"([A-Za-z0-9.-]{1,253}|[0-9A-Fa-f:.]{2,45})");
  static const std::regex url(R"(https?://[^\s<>"]+)");
  bool long_text = s.kind == Kind::LongText;
  // The length is counted in bytes, so text outside ASCII reaches the limit with fewer characters.
  if (v.size() > (long_text ? 4000u : s.kind == Kind::Url ? 2000u : 255u))
    return "This value is too long.";
  if (has_control(v, long_text))
    return "This value may not hold control characters.";
  // True for a whole number within the bounds, both included. The range is tested before the cast,
  // so the cast cannot overflow. For the port, "65535" passes, "70000" fails on the range and
  // "587.5" fails because the cast gives 587.
  auto whole = [&](int64_t low, int64_t high) {
    auto n = input::number(v);
    return n && *n >= low && *n <= high && *n == static_cast<int64_t>(*n);
  };
  switch (s.kind) {
  case Kind::Email:
    if (!v.empty() && !std::regex_match(v, email))
      return "This must be a valid email address.";
    break;
  case Kind::Url:
    if (!v.empty() && !std::regex_match(v, url))
      return "This must be an address starting with http:// or https://.";
    break;
  // Unlike an email address or a URL, the host may not be blank.
  case Kind::Host:
    if (v.empty() || !std::regex_match(v, host))
      return "This must be a host name or an IP address.";
    break;
  case Kind::Port:
    if (!whole(1, 65535))
      return "The port must be a whole number from 1 to 65535.";
    break;
  case Kind::Seconds:
    if (!whole(5, 86400))
      return "This must be a whole number of seconds from 5 to 86400.";
    break;
  case Kind::Choice:
    if (std::find(s.choices.begin(), s.choices.end(), v) == s.choices.end())
      return "The selected value is invalid.";
    break;
  case Kind::Pin:
    if (!v.empty() && !pins::valid(v))
      return "The PIN must be 4 to 8 digits.";
    break;
  // Line, LongText and Secret have no rule beyond the length and control character checks above.
  default:
    break;
  }
  return std::nullopt;
}

// The settings as answers carry them: every key, write-only ones empty with "<key>_set".
json public_view(const std::map<std::string, std::string> &values) {
  json out = json::object();
  for (const Setting &s : kSettings) {
    // `at` throws for a missing key, so the map has to come from platform_settings, which fills in
    // every key of the table.
    const std::string &value = values.at(s.key);
    if (write_only(s)) {
      out[s.key] = "";
      // Tells the console whether a secret is stored without revealing it: a saved mail password
      // shows as "mail_password" empty and "mail_password_set" true.
      out[std::string(s.key) + "_set"] = !value.empty();
    } else {
      out[s.key] = value;
    }
  }
  return out;
}

http::Response show(Call &call) {
  auto conn = call.db.connection();
  return ok(public_view(platform_settings(*conn)));
}

http::Response save(Call &call) {
  Errors errors;
  std::map<std::string, std::string> changes;
  // Only keys present in the body are looked at, so a request can save a few settings and leave
  // the rest as they are.
  for (const Setting &s : kSettings) {
    if (!call.body.contains(s.key))
      continue;
    // A secret sent as a string is taken exactly as it came, without passing through input::text.
    std::string value = write_only(s) && call.body[s.key].is_string()
                            ? call.body[s.key].get<std::string>()
                            : input::text(call.body, s.key);
    // A blank secret keeps the stored one.
    if (write_only(s) && value.empty())
      continue;
    // The check has to see the plain value: once sealed, a PIN would no longer match the rule of 4
    // to 8 digits.
    if (auto problem = check(s, value)) {
      errors.add(s.key, *problem);
      continue;
    }
    if (write_only(s)) {
      if (!call.settings.secret_box)
        return fail(500, "Secrets cannot be stored.");
      value = call.settings.secret_box->seal(value);
    }
    changes[s.key] = value;
  }
  // A single bad value refuses the whole request, so settings are never saved in part.
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto before = platform_settings(c);
    // A copy: a run again after a conflict compares every change anew.
    auto changes_left = changes;
    std::string changed;
    for (auto it = changes_left.begin(); it != changes_left.end();) {
      // `before` includes the defaults, so a value equal to the default of a setting never stored
      // is dropped too. Sending "30" for sync_interval_seconds then stores nothing, and the
      // setting goes on following the table.
      if (before[it->first] == it->second) {
        it = changes_left.erase(it);
        continue;
      }
      // Only the names of the changed settings go into the audit text, never their values.
      changed += (changed.empty() ? "" : ", ") + it->first;
      ++it;
    }
    storage::platform::save_platform_settings(c, changes_left, clock::now_iso());
    audit::record(call, c, "PLATFORM_SETTINGS_UPDATED",
                  changed.empty() ? "Platform settings saved without changes"
                                  : "Platform settings changed: " + changed);
    // Loaded again after saving, so the answer shows the stored state over the defaults, with the
    // secrets blanked.
    json answer = public_view(platform_settings(c));
    answer["message"] = "Platform settings saved successfully";
    return ok(std::move(answer));
  });
}

// Sends a test message with the saved mail settings.
http::Response test_email(Call &call) {
  static const std::regex email(R"([^@\s"<>]+@[^@\s"<>]+\.[^@\s"<>]+)");
  std::string to = input::text(call.body, "test_email");
  if (to.size() > 255 || !std::regex_match(to, email)) {
    Errors errors;
    errors.add("test_email", "Please enter a valid email address to receive the test message.");
    return invalid(errors);
  }
  // The inner block lets go of the connection before the mail is sent, since an SMTP delivery may
  // take up to 30 seconds.
  std::map<std::string, std::string> saved;
  {
    auto conn = call.db.connection();
    saved = platform_settings(*conn);
  }
  // The fields follow the order in which mail::Server declares them, so a change there must be
  // made here too. Without a secret box, or when the password cannot be opened, it is left empty.
  mail::Server server{saved["mail_mailer"],
                      saved["mail_host"],
                      static_cast<int>(input::number(saved["mail_port"]).value_or(587)),
                      saved["mail_encryption"],
                      saved["mail_username"],
                      call.settings.secret_box
                          ? call.settings.secret_box->open(saved["mail_password"]).value_or("")
                          : "",
                      saved["mail_from_address"],
                      saved["mail_from_name"]};
  mail::Message message{
      to, saved["app_name"] + " test message",
      "This is a test message from " + saved["app_name"] +
          ".\n\nIf you can read it, the platform's outgoing mail settings work.\n"};
  // The same phrase serves the audit text and the answers, for example " through localhost:587" or
  // " with the sendmail driver".
  std::string route = server.mailer == "smtp"
                          ? " through " + server.host + ":" + std::to_string(server.port)
                          : " with the " + server.mailer + " driver";
  // Sent outside the write below, because a write that is run again after a conflict would send
  // the message twice.
  auto failure = mail::send(server, message);
  // The attempt is recorded whether or not it worked, with the reason for a failure added.
  call.db.write([&](storage::Connection &c) {
    audit::record(call, c, failure ? "TEST_MAIL_FAILED" : "TEST_MAIL_SENT",
                  "Test email to " + to + route + (failure ? ": " + *failure : ""));
  });
  if (failure)
    return fail(502, "The test email could not be sent" + route + ": " + *failure);
  // The log driver delivers nothing, so its answer says where the text went instead of claiming it
  // was sent.
  if (server.mailer == "log")
    return ok({{"message", "Test email to " + to + " written to the service's log (log driver)."}});
  return ok({{"message", "Test email sent to " + to + route + "."}});
}

} // namespace

// emplace leaves existing keys alone, so a stored value wins over its default. A stored mail_port
// of "2525" stays, while with none stored the map gets "587".
std::map<std::string, std::string> platform_settings(storage::Connection &c) {
  auto values = storage::platform::load_platform_settings(c);
  for (const Setting &s : kSettings)
    values.emplace(s.key, s.fallback);
  return values;
}

void add_settings_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/settings", {Access::Operator, show});
  routes.add("POST", "/v1/superadmin/settings", {Access::Operator, save});
  routes.add("POST", "/v1/superadmin/settings/test-email", {Access::Operator, test_email});
}

} // namespace vesk::cloud::api::platform
