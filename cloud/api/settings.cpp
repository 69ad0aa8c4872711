// The store record: the whole settings form, the payment details, UPI payment text and WhatsApp
// preferences. Secrets are write-only and stored sealed: answers carry them empty, and an empty
// one on save keeps the stored value.
#include <map>
#include <regex>
#include <set>

#include "api/families.h"
#include "api/input.h"
#include "api/messages.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/records.h"
#include "messaging/endpoint.h"
#include "storage/stores.h"

namespace vesk::cloud::api {

namespace {

// Decides how read_changes() reads a field and which limit it applies: 255 bytes for Text, 4000
// for LongText, 0 to 100 for Number and 8192 bytes of JSON for Object.
enum class Type { Text, LongText, Number, Flag, Object };

// One form field. The name is at once the key in the request, the key in the stored document or
// column set, and the word shown in the audit trail.
struct Field {
  const char *name;
  Type type;
  std::set<std::string> choices = {}; // non-empty: the only values allowed
};

// Store columns; every other field lives in the settings document.
const std::set<std::string> kColumns{"name", "email", "phone", "address", "currency"};

// The order here is the order in which changed names appear in the audit trail. A new field needs
// only a line here if it belongs in the settings document; a store column also needs an entry in
// kColumns, in the map in changed_fields() and in the update in save().
const std::vector<Field> kProfileFields{
    {"name", Type::Text},
    {"email", Type::Text},
    {"phone", Type::Text},
    {"address", Type::LongText},
    {"currency", Type::Text},
    {"vat_percent", Type::Number},
    {"default_theme", Type::Text, {"web", "csharp"}},
    {"print_format", Type::Text, {"thermal", "tally_half_a4"}},
    {"pos_quick_add_item", Type::Flag},
    {"auto_print_receipt", Type::Flag},
    {"thermal_settings", Type::Object},
    {"receipt_header", Type::LongText},
    {"receipt_footer", Type::LongText},
    {"gst_number", Type::Text},
    {"bank_name", Type::Text},
    {"bank_account_no", Type::Text},
    {"bank_ifsc", Type::Text},
    {"bank_branch", Type::Text},
};
const std::vector<Field> kGatewayFields{
    {"upi_id", Type::Text},
    {"upi_name", Type::Text},
    {"gateway_provider", Type::Text, {"none", "razorpay", "stripe"}},
    {"gateway_key", Type::Text},
    {"gateway_secret", Type::Text},
};
const std::vector<Field> kWhatsAppFields{
    {"whatsapp_enabled", Type::Flag},
    {"whatsapp_provider", Type::Text, {"web", "cloud_api"}},
    {"whatsapp_api_url", Type::Text},
    {"whatsapp_api_token", Type::Text},
    {"whatsapp_invoice_msg", Type::LongText},
    {"whatsapp_reminder_msg", Type::LongText},
};

// Compares by content against the shared list of secret names. A secret must be declared as Text
// or LongText, because read_changes() reads its value as a string.
bool is_secret(const std::string &name) {
  for (const char *secret : kSecretFields)
    if (name == secret)
      return true;
  return false;
}

// Holds the rules tied to particular names; a field not named here passes. Apart from the store
// name, an empty value is accepted, which lets a form clear the field.
void check_text(const std::string &name, const std::string &value, Errors &errors) {
  // At least two characters must stand before the @ and the part after it must begin with a
  // letter: "shop.1@okbank" matches, "a@bank" and "shop@1bank" do not. The patterns are static so
  // they are compiled once.
  static const std::regex upi(R"([A-Za-z0-9._-]{2,256}@[A-Za-z][A-Za-z0-9.-]{1,63})");
  static const std::regex email(R"([^@\s]+@[^@\s]+\.[^@\s]+)");
  if (name == "name" && value.empty())
    errors.add(name, "The store name is required.");
  if (name == "email" && !value.empty() && !std::regex_match(value, email))
    errors.add(name, "The email must be a valid email address.");
  // The length is in bytes, not characters: the rupee sign alone takes three in UTF-8.
  if (name == "currency" && value.size() > 16)
    errors.add(name, "The currency may not be longer than 16 characters.");
  if (name == "upi_id" && !value.empty() && !std::regex_match(value, upi))
    errors.add(name, "The UPI ID must look like name@bank.");
  if (name == "whatsapp_api_url" && !value.empty() && !messaging::allowed_endpoint(value))
    errors.add(name, messaging::kEndpointRefused);
}

// Reads the body's fields of `fields` into column and document changes; unknown keys are ignored.
void read_changes(const json &body, const std::vector<Field> &fields, json &columns, json &document,
                  json &secrets, Errors &errors) {
  // Secrets are collected in clear here and sealed by save() before they are stored.
  for (const Field &f : fields) {
    // A field that was not sent is left out of the changes and keeps its stored value, so a
    // partial form touches only what it carries.
    if (!body.contains(f.name))
      continue;
    const json &raw = body[f.name];
    json value;
    switch (f.type) {
    case Type::Text:
    case Type::LongText: {
      std::string text = input::text(body, f.name);
      if (text.size() > (f.type == Type::Text ? 255u : 4000u))
        errors.add(f.name, "This field is too long.");
      // None of the choice lists holds an empty text, so a choice field sent empty is refused;
      // leaving it out is the way to keep the stored one.
      if (!f.choices.empty() && !f.choices.count(text))
        errors.add(f.name, "The selected value is invalid.");
      check_text(f.name, text, errors);
      // The default is filled in after the checks, so clearing the currency stores the rupee sign
      // rather than an empty column.
      if (std::string(f.name) == "currency" && text.empty())
        text = "₹";
      value = text;
      break;
    }
    case Type::Number: {
      auto number = input::number(body, f.name);
      // Null and an empty text count as no number and are stored as 0. Anything else must read as
      // a number within the range, so 18 passes while 100.5 and "abc" are refused.
      if (!raw.is_null() && !(raw.is_string() && input::text(body, f.name).empty()) &&
          (!number || *number < 0 || *number > 100))
        errors.add(f.name, "The value must be a number from 0 to 100.");
      // After an error this 0 is only a filler; save() stops on errors before it stores anything.
      value = number.value_or(0);
      break;
    }
    case Type::Flag:
      value = input::flag(body, f.name);
      break;
    case Type::Object:
      // Null is accepted and stored as null. The size is that of the object written out as JSON,
      // and the contents are not checked further.
      if (!raw.is_object() && !raw.is_null())
        errors.add(f.name, "The value must be an object.");
      else if (raw.dump().size() > 8192)
        errors.add(f.name, "The value is too large.");
      value = raw;
      break;
    }
    // Sorts each value into one of three sets, as secrets, columns and document are stored in
    // different places. The secret test comes first, so a secret's clear text cannot end up in the
    // document.
    if (is_secret(f.name)) {
      // An empty secret means "keep the stored one".
      if (!value.get<std::string>().empty())
        secrets[f.name] = value;
    } else if (kColumns.count(f.name)) {
      columns[f.name] = value;
    } else {
      document[f.name] = value;
    }
  }
}

// The stored document text with the given top-level keys overwritten and the others kept.
std::string merged(const std::string &stored, const json &changes) {
  // Text that does not parse, or is not an object, counts as empty, so the result then holds only
  // the changes. Merging stops at the top level: a stored {"a":1,"b":{"x":1}} with the change
  // {"b":{"y":2}} becomes {"a":1,"b":{"y":2}}.
  json document = json::parse(stored, nullptr, false);
  if (!document.is_object())
    document = json::object();
  for (auto &[key, value] : changes.items())
    document[key] = value;
  return document.dump();
}

// The names of the fields whose value differs from the stored one, in form order; a secret given
// counts as changed, since only its sealed form is stored. Names only: the audit trail never
// holds a setting's value.
std::string changed_fields(const std::vector<const std::vector<Field> *> &groups,
                           const storage::Store &stored, const json &columns, const json &document,
                           const json &secrets) {
  json current = json::parse(stored.settings, nullptr, false);
  if (!current.is_object())
    current = json::object();
  // Points into `stored`, so nothing is copied. The lookup below uses at(), which throws for a
  // missing name, so each name in kColumns needs an entry here.
  const std::map<std::string, const std::string *> stored_columns{{"name", &stored.name},
                                                                  {"email", &stored.email},
                                                                  {"phone", &stored.phone},
                                                                  {"address", &stored.address},
                                                                  {"currency", &stored.currency}};
  std::string names;
  std::set<std::string> seen;
  for (const auto *fields : groups)
    for (const Field &f : *fields) {
      bool changed = false;
      // The secret case is settled first and no value is compared. A document key that was not
      // stored before counts as changed, even when it is sent with an empty or zero value.
      if (secrets.contains(f.name))
        changed = true;
      else if (columns.contains(f.name))
        changed = columns[f.name] != *stored_columns.at(f.name);
      else if (document.contains(f.name))
        changed = !current.contains(f.name) || current[f.name] != document[f.name];
      // A field that appears in two of the given groups is listed once.
      if (changed && seen.insert(f.name).second)
        names += (names.empty() ? "" : ", ") + std::string(f.name);
    }
  return names;
}

// No value means the form did not carry the column, which differs from an empty text sent to clear
// it.
std::optional<std::string> column_change(const json &columns, const char *name) {
  if (!columns.contains(name))
    return std::nullopt;
  return columns[name].get<std::string>();
}

// `form` names the saved form in the audit trail, e.g. "Store settings".
http::Response save(Call &call, const std::vector<const std::vector<Field> *> &groups,
                    const char *form, const char *message,
                    const std::vector<std::string> &required = {}) {
  // Checking, reading and sealing are done before the transaction opens, so a form with a single
  // bad field changes nothing. The profile, document, secrets and audit entry are then written
  // together in one transaction.
  Errors errors;
  for (const std::string &name : required)
    if (!input::given(call.body, name))
      errors.add(name, "The " + name + " field is required.");
  json columns = json::object(), document = json::object(), secrets = json::object();
  // All groups add to the same error set, so one answer reports the bad fields of the whole form.
  for (const auto *fields : groups)
    read_changes(call.body, *fields, columns, document, secrets, errors);
  if (!errors.empty())
    return invalid(errors);
  // Without a box to seal them, new secrets stop the whole save, its other fields included. A form
  // that brings no new secret is saved as usual.
  if (!secrets.empty() && !call.settings.secret_box)
    return fail(500, "Secrets cannot be stored.");
  // Seals in place: from here on `secrets` holds no clear text, and the sealed values are what
  // merged() writes.
  for (auto &[name, value] : secrets.items())
    value = call.settings.secret_box->seal(value.get<std::string>());

  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Read inside the transaction that writes, so the merges below start from the document as this
    // transaction sees it.
    auto stored = storage::find_store(c, call.store_id());
    if (!stored)
      return not_found("Store");
    storage::update_store_profile(c, call.store_id(),
                                  {column_change(columns, "name"), column_change(columns, "email"),
                                   column_change(columns, "phone"),
                                   column_change(columns, "address"),
                                   column_change(columns, "currency")});
    if (!document.empty())
      storage::set_store_settings(c, call.store_id(), merged(stored->settings, document));
    if (!secrets.empty())
      storage::set_store_secrets(c, call.store_id(), merged(stored->secrets, secrets));
    // `stored` was read before the updates, so this compares the new values with the previous
    // ones.
    std::string changed = changed_fields(groups, *stored, columns, document, secrets);
    audit::record(call, c, "STORE_SETTINGS_UPDATED",
                  std::string(form) +
                      (changed.empty() ? " saved without changes" : " changed: " + changed));
    // The record is read again after the writes, so the answer shows the saved state and not the
    // submitted form.
    return ok({{"store", store_record(c, call.store_id())}, {"message", message}});
  });
}

http::Response show(Call &call) {
  auto conn = call.db.connection();
  return ok({{"store", store_record(*conn, call.store_id())}});
}

// Covers all three groups, so this form can also change what the two smaller forms save. It
// requires no field: an absent name is kept, but one sent empty is refused.
http::Response save_profile(Call &call) {
  return save(call, {&kProfileFields, &kGatewayFields, &kWhatsAppFields}, "Store settings",
              "Store settings updated successfully");
}

// The UPI ID must be given each time, even when only another gateway field is to change.
http::Response save_gateway(Call &call) {
  return save(call, {&kGatewayFields}, "Payment gateway and UPI settings",
              "Payment gateway and UPI settings updated successfully", {"upi_id"});
}

http::Response save_whatsapp(Call &call) {
  return save(call, {&kWhatsAppFields}, "WhatsApp settings",
              "WhatsApp settings updated successfully");
}

// Only builds the payment text for the given amount and invoice number; it stores nothing and does
// not look the invoice up.
http::Response upi_payload(Call &call) {
  std::string amount = call.query("amount");
  if (amount.empty())
    amount = "0";
  auto number = input::number(amount);
  // Stays empty both when the text is no number and when money::from_number() rejects it, so one
  // error message serves both cases.
  auto value = number ? money::from_number(*number) : std::nullopt;
  std::string invoice = call.query("invoice_no");
  if (invoice.empty())
    invoice = "POS";
  Errors errors;
  if (!value)
    errors.add("amount", "The amount must be a number from 0 to 1e12.");
  if (invoice.size() > 64)
    errors.add("invoice_no", "The invoice number is too long.");
  if (!errors.empty())
    return invalid(errors);
  auto conn = call.db.connection();
  json store = store_record(*conn, call.store_id());
  std::string upi_id = store.value("upi_id", "");
  std::string upi_name = store.value("upi_name", "");
  // The payee name falls back to the store's name, then to a fixed word, so the link is never
  // built with an empty one.
  if (upi_name.empty())
    upi_name = store.value("name", "");
  if (upi_name.empty())
    upi_name = "Merchant";
  // The same text goes into the answer and the link, so the two amounts cannot differ. Invoice
  // "A-7" gives the note "Invoice-A-7", and a request without a number gives "Invoice-POS".
  std::string plain = money::text(*value);
  return ok({{"upi_id", upi_id},
             {"upi_name", upi_name},
             {"amount", plain},
             {"invoice_no", invoice},
             {"upi_uri", messages::upi_link(upi_id, upi_name, plain, "Invoice-" + invoice)}});
}

} // namespace

void add_settings_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/settings", {Access::StoreUser, show});
  // PUT and POST lead to the same handlers, so a client may use either. Reading the settings is
  // open to the store's users, while changing them takes its administrator.
  for (const char *method : {"PUT", "POST"}) {
    routes.add(method, "/v1/vendor/settings", {Access::StoreAdmin, save_profile});
    routes.add(method, "/v1/vendor/settings/gateway", {Access::StoreAdmin, save_gateway});
    routes.add(method, "/v1/vendor/settings/whatsapp", {Access::StoreAdmin, save_whatsapp});
  }
  routes.add("GET", "/v1/vendor/settings/upi-payload", {Access::StoreUser, upi_payload});
}

} // namespace vesk::cloud::api
