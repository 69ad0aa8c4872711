// The audit trail the service writes for the stores' own changes (registration, settings saves,
// staff, product status) and the platform's settings, read back through the operator's log list:
// each entry names its initiator, address and time, and no entry holds a secret's value.
#include <functional>
#include <map>

#include "api/clock.h"
#include "cloud_process.h"
#include "platform_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Each event performs one change through the API, and the loop then compares the newest log entry
// for its action with what the event expects. The events run in order and build on each other:
// registration fills in the shop and product that later calls use, and adding staff supplies the
// id that the removal needs.
TEST_F(PlatformTest, StoreAndPlatformChangesAreWrittenToTheAuditTrail) {
  StoreAccount shop;
  int64_t staff = 0, product = 0;
  // Event keeps its initiator as a reference, so these strings must outlive the events array.
  const std::string owner = "Owner of Audit Shop", operator_name = "Platform Operator";
  // Secrets and credentials sent below; none may reach the trail.
  const std::string secrets[] = {"sk-live-999", "wa-token-555", "smtp-pass-333", "cash-pass-1",
                                 "4821"};
  // Captures by reference, so the token is read when the call is made, after registration has
  // filled in shop. A failed ASSERT leaves only this lambda; the loop carries on with the failure
  // recorded.
  auto store_call = [&](const char *method, const std::string &path, const json &body) {
    Reply r = call(method, path, body, shop.token);
    ASSERT_LT(r.status, 300) << method << " " << path << " " << r.raw;
    if (r.body.contains("staff"))
      staff = r.body["staff"]["id"];
  };
  struct Event {
    const char *what;
    std::function<void()> act;
    const char *action;
    // Left empty where the text holds a generated part; such entries are checked against the names
    // map instead.
    std::string details; // the entry's whole text
    const std::string &initiator;
  };
  const Event events[] = {
      {"registration",
       [&] {
         shop = register_store("owner@audit.test", "Audit Shop");
         product = add_product(shop, {{"name", "Tea"}, {"price", 10}});
       },
       "STORE_CREATED", "", owner},
      {"whole settings form",
       [&] {
         // The expected text lists only fields whose value changed. The secret appears by its
         // field name, never by its value.
         store_call("PUT", "/v1/vendor/settings",
                    {{"name", "Audit Shop Two"},
                     {"phone", "+91 90000 00000"}, // as registered: not a change
                     {"receipt_footer", "Thanks"},
                     {"gateway_secret", "sk-live-999"}});
       },
       "STORE_SETTINGS_UPDATED", "Store settings changed: name, receipt_footer, gateway_secret",
       owner},
      {"payment settings with a blank secret",
       [&] {
         // A blank secret does not count as a change, so upi_id alone is listed.
         store_call("POST", "/v1/vendor/settings/gateway",
                    {{"upi_id", "shop@upi"}, {"gateway_secret", ""}});
       },
       "STORE_SETTINGS_UPDATED", "Payment gateway and UPI settings changed: upi_id", owner},
      {"payment settings saved again",
       [&] {
         // Sends the same upi_id again: the save is still logged, but as one without changes.
         store_call("POST", "/v1/vendor/settings/gateway", {{"upi_id", "shop@upi"}});
       },
       "STORE_SETTINGS_UPDATED", "Payment gateway and UPI settings saved without changes", owner},
      {"WhatsApp settings",
       [&] {
         store_call("PUT", "/v1/vendor/settings/whatsapp",
                    {{"whatsapp_api_token", "wa-token-555"}});
       },
       "STORE_SETTINGS_UPDATED", "WhatsApp settings changed: whatsapp_api_token", owner},
      {"staff added",
       [&] {
         store_call("POST", "/v1/vendor/staffs",
                    {{"name", "Ravi"},
                     {"email", "ravi@audit.test"},
                     {"password", "cash-pass-1"},
                     {"pin", "4821"}});
       },
       "USER_CREATED", "", owner},
      {"staff removed",
       [&] { store_call("DELETE", "/v1/vendor/staffs/" + std::to_string(staff), nullptr); },
       "USER_DELETED", "", owner},
      {"product status from the store",
       [&] {
         store_call("PUT", "/v1/vendor/products/" + std::to_string(product),
                    {{"status", "Inactive"}});
       },
       "PRODUCT_STATUS_CHANGED", "", owner},
      {"platform settings",
       [&] {
         // Does not go through store_call, which sends the store's token; this route needs the
         // operator's.
         Reply r = call("POST", "/v1/superadmin/settings",
                        {{"app_name", "Audit Platform"}, {"mail_password", "smtp-pass-333"}},
                        operator_token_);
         ASSERT_EQ(r.status, 200) << r.raw;
       },
       "PLATFORM_SETTINGS_UPDATED", "Platform settings changed: app_name, mail_password",
       operator_name},
  };
  // The generated texts name the records; what each must name.
  const std::map<std::string, std::string> names{{"registration", "'Audit Shop'"},
                                                 {"staff added", "'Ravi' <ravi@audit.test>"},
                                                 {"staff removed", "'Ravi' <ravi@audit.test>"},
                                                 {"product status from the store", "'Tea' (#"}};
  for (const Event &e : events) {
    SCOPED_TRACE(e.what);
    *now_ += 60; // each event at its own time
    e.act();
    // Several events share STORE_SETTINGS_UPDATED, so the list is sorted newest first and data[0]
    // is the one just made. That works because the clock moves on 60 seconds before each event.
    Reply log = get("/v1/superadmin/logs",
                    {{"action", e.action}, {"sort_by", "created_at"}, {"sort_dir", "desc"}});
    ASSERT_EQ(log.status, 200) << log.raw;
    ASSERT_FALSE(log.body["data"].empty()) << "no " << e.action << " entry";
    const json &entry = log.body["data"][0];
    // The clock has not moved since the event ran, so the times must match exactly.
    EXPECT_EQ(entry["created_at"], api::clock::iso_at(*now_)) << entry.dump();
    EXPECT_EQ(entry["user"]["name"], e.initiator) << entry.dump();
    EXPECT_EQ(entry["ip_address"], "127.0.0.1");
    const std::string details = entry["details"];
    if (!e.details.empty()) {
      EXPECT_EQ(details, e.details);
    }
    // The product's expected text stops at the # sign because the id after it is only known at run
    // time.
    if (names.count(e.what)) {
      EXPECT_NE(details.find(names.at(e.what)), std::string::npos) << details;
    }
    // A platform settings change is not made for a store, so its store_id is left unchecked.
    if (std::string(e.action) != "PLATFORM_SETTINGS_UPDATED") {
      EXPECT_EQ(entry["store_id"], shop.store_id) << entry.dump();
    }
  }
  // The status entry must give both the old and the new value, which the loop does not check.
  EXPECT_NE(get("/v1/superadmin/logs", {{"action", "PRODUCT_STATUS_CHANGED"}})
                .body["data"][0]["details"]
                .get<std::string>()
                .find("'Active' -> 'Inactive'"),
            std::string::npos);

  // Searches the raw reply, so a secret in any field is found and not just one in details. The
  // page size is well above the nine events, to get the trail in one reply.
  const std::string trail = get("/v1/superadmin/logs", {{"per_page", 100}}).raw;
  for (const std::string &secret : secrets)
    EXPECT_EQ(trail.find(secret), std::string::npos) << secret << " is in the audit trail";
}

// A refused save writes nothing, so the trail shows only what was kept.
TEST_F(PlatformTest, ARefusedSettingsSaveLeavesNoEntry) {
  StoreAccount shop = register_store("owner@shop.test");
  // The address has no @ sign, and 70000 in the next call is above 65535, the highest port number.
  EXPECT_EQ(call("PUT", "/v1/vendor/settings", {{"email", "nope"}}, shop.token).status, 422);
  EXPECT_EQ(
      call("POST", "/v1/superadmin/settings", {{"mail_port", "70000"}}, operator_token_).status,
      422);
  // Each total must be exactly 0, so this also holds registration to writing no settings entry of
  // its own.
  for (const char *action : {"STORE_SETTINGS_UPDATED", "PLATFORM_SETTINGS_UPDATED"})
    EXPECT_EQ(get("/v1/superadmin/logs", {{"action", action}}).body["total"], 0) << action;
}

// The real service, started on a database one migration behind, records the migration it applied
// on its way up; the console's "Run Safe Migration" records its own runs the same way.
TEST_F(PlatformTest, MigrationsAppliedAtStartAreInTheAuditTrail) {
  const auto db_path = dir_ / "older.db";
  // The fixture's own database supplies the migration list; its last item is taken as the newest
  // version, and the old file is written one version below that.
  const int newest = db_->schema_status().migrations.back().version;
  write_old_database(db_path.string(), newest - 1, "");
  CloudProcess cloud(db_path, dir_ / "older.log");
  ASSERT_TRUE(cloud.running()) << cloud.log();
  // The full base URL sends the calls to the started process and not to the fixture's service.
  // That process has its own database, so the test signs in there instead of using
  // operator_token_.
  const std::string api = cloud.base_url();
  Reply login = call("POST", api + "/v1/auth/login",
                     {{"email", "admin@vesk.test"}, {"password", "admin-pass-123"}});
  ASSERT_EQ(login.status, 200) << login.raw;
  Reply log = call("GET", api + "/v1/superadmin/logs?action=MIGRATION_RUN", nullptr,
                   login.body["token"].get<std::string>());
  // Exactly one entry is expected for the start, and the ASSERT stops the test before data[0] is
  // read from an empty list.
  ASSERT_EQ(log.body["total"], 1) << log.raw;
  const json &entry = log.body["data"][0];
  const std::string details = entry["details"];
  EXPECT_NE(details.find("start-up"), std::string::npos) << details;
  EXPECT_NE(details.find(db_->schema_status().migrations.back().name), std::string::npos)
      << details;
  // The first migration was already in the old file, so naming it would claim work this start did
  // not do. The check needs at least two migrations, or front and back would be the same one.
  EXPECT_EQ(details.find(db_->schema_status().migrations.front().name), std::string::npos)
      << "only what this start applied is named: " << details;
  EXPECT_TRUE(entry["user"].is_null()); // the service itself
}

} // namespace
} // namespace vesk::cloud::testing
