// The platform settings with their write-only mail password, the test mail through a real SMTP
// dialogue, and the database tools.
#include "platform_fixture.h"
#include "smtp_sink.h"
#include "storage/migrations.h"
#include "test_database.h"

namespace vesk::cloud::testing {
namespace {

// Drives the superadmin endpoints for settings, test mail and database upkeep, and checks each
// outcome in the reply, the action log or the database itself. The test mail takes its server from
// the saved settings, so the mail tests post settings first and only then ask for a message. The
// migration tests use a fixture that lowers the schema limit in its constructor, so that the
// service comes up one migration short and the migrate endpoint has something to apply.
TEST_F(PlatformTest, SettingsStartFromDefaultsAndKeepTheMailPasswordWriteOnly) {
  Reply first = get("/v1/superadmin/settings");
  ASSERT_EQ(first.status, 200) << first.raw;
  EXPECT_EQ(first.body["mail_mailer"], "smtp");
  EXPECT_EQ(first.body["download_version"], "v2.4.0");
  EXPECT_EQ(first.body["mail_password"], "");
  EXPECT_EQ(first.body["mail_password_set"], false);

  json settings = first.body;
  // The fetched reply is edited and posted back as the save body, so its "status" member is taken
  // out and the rest goes back as settings.
  settings.erase("status");
  settings["app_name"] = "Corner Platform";
  settings["mail_password"] = "app-key-771";
  Reply saved = call("POST", "/v1/superadmin/settings", settings, operator_token_);
  ASSERT_EQ(saved.status, 200) << saved.raw;
  // Searching the raw reply instead of one field catches the password under whatever key it might
  // be echoed.
  EXPECT_EQ(saved.raw.find("app-key-771"), std::string::npos);

  // A blank password on the next save keeps the stored one.
  settings["mail_password"] = "";
  // Changing another setting in the same save proves that this save took effect, so the kept
  // password can't be explained by a save that was ignored.
  settings["support_phone"] = "+1 555 0100";
  ASSERT_EQ(call("POST", "/v1/superadmin/settings", settings, operator_token_).status, 200);
  Reply after = get("/v1/superadmin/settings");
  EXPECT_EQ(after.body["app_name"], "Corner Platform");
  EXPECT_EQ(after.body["support_phone"], "+1 555 0100");
  EXPECT_EQ(after.body["mail_password"], "");
  EXPECT_EQ(after.body["mail_password_set"], true);
  EXPECT_EQ(after.raw.find("app-key-771"), std::string::npos);
  // Replies blank the password, so they can't show how it is kept. The row is read straight from
  // the table, which must hold a value that doesn't contain the typed password.
  auto conn = db_->connection();
  auto rows = conn->query("SELECT value FROM platform_settings WHERE key = 'mail_password'");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.text("value").find("app-key-771"), std::string::npos) << "stored in the clear";

  struct Bad {
    const char *key;
    json value;
  };
  // Each value breaks a different rule. 70000 is above 65535, the highest TCP port, and "25; rm"
  // starts with a valid port, so a parser that stops at the first non-digit would let it through.
  const Bad bad[] = {{"mail_port", "70000"},
                     {"mail_port", "25; rm"},
                     {"mail_mailer", "carrier-pigeon"},
                     {"mail_encryption", "rot13"},
                     {"mail_host", "bad host name"},
                     {"support_email", "nobody"},
                     {"download_windows_exe", "javascript:alert(1)"}};
  for (const Bad &b : bad) {
    // One key per request, such as {"mail_port": "70000"}, ties the 422 to that value. Leaving out
    // the other settings is not itself an error, as the mail tests save partial bodies too.
    json body = {{b.key, b.value}};
    Reply r = call("POST", "/v1/superadmin/settings", body, operator_token_);
    EXPECT_EQ(r.status, 422) << b.key << " " << r.raw;
  }
  EXPECT_EQ(get("/v1/superadmin/settings").body["app_name"], "Corner Platform");
  // The two accepted saves account for the two entries. The bound is a minimum, so it doesn't
  // settle whether refused saves are logged.
  EXPECT_GE(get("/v1/superadmin/logs", {{"action", "PLATFORM_SETTINGS_UPDATED"}}).body["total"], 2);
}

TEST_F(PlatformTest, TestMailGoesThroughTheSavedSmtpServerWithItsCredentials) {
  // The sink has to exist before the settings are built, because its port goes into them, and it
  // must outlive the send so that the transcript can be read.
  SmtpSink sink;
  json mail = {{"mail_mailer", "smtp"},
               {"mail_host", "127.0.0.1"},
               {"mail_port", sink.port()},
               {"mail_encryption", "none"},
               {"mail_username", "mailer"},
               {"mail_password", "smtp-secret"},
               {"mail_from_address", "noreply@platform.test"},
               {"mail_from_name", "Platform"}};
  ASSERT_EQ(call("POST", "/v1/superadmin/settings", mail, operator_token_).status, 200);
  // The mail settings are already valid here, so the 422 comes from the blank recipient alone.
  EXPECT_EQ(
      call("POST", "/v1/superadmin/settings/test-email", {{"test_email", ""}}, operator_token_)
          .status,
      422);
  Reply sent = call("POST", "/v1/superadmin/settings/test-email",
                    {{"test_email", "owner@shop.test"}}, operator_token_);
  ASSERT_EQ(sent.status, 200) << sent.raw;
  EXPECT_FALSE(sent.body.value("message", "").empty());
  std::string dialogue = sink.transcript();
  // The envelope sender comes from the saved mail_from_address, while the recipient comes from the
  // test request.
  EXPECT_NE(dialogue.find("MAIL FROM:<noreply@platform.test>"), std::string::npos) << dialogue;
  EXPECT_NE(dialogue.find("RCPT TO:<owner@shop.test>"), std::string::npos) << dialogue;
  EXPECT_NE(dialogue.find("AUTH PLAIN"), std::string::npos) << dialogue;
  // AUTH PLAIN carries "\0mailer\0smtp-secret" in base64.
  EXPECT_NE(dialogue.find("AG1haWxlcgBzbXRwLXNlY3JldA=="), std::string::npos) << dialogue;
  EXPECT_NE(dialogue.find("Subject:"), std::string::npos) << dialogue;
  // A total of 1 also shows that the refused blank recipient was not logged as sent.
  EXPECT_EQ(get("/v1/superadmin/logs", {{"action", "TEST_MAIL_SENT"}}).body["total"], 1);
}

TEST_F(PlatformTest, TestMailReportsAServerThatIsNotThere) {
  // Declared outside the block so that the number survives the sink. The block's end destroys the
  // sink before the settings are saved, which leaves nothing listening on that port.
  int closed_port;
  {
    SmtpSink gone; // takes a free port, then gives it up
    closed_port = gone.port();
  }
  json mail = {{"mail_host", "127.0.0.1"}, {"mail_port", closed_port}, {"mail_encryption", "none"}};
  ASSERT_EQ(call("POST", "/v1/superadmin/settings", mail, operator_token_).status, 200);
  Reply r = call("POST", "/v1/superadmin/settings/test-email", {{"test_email", "a@b.test"}},
                 operator_token_);
  // Which 5xx status comes back is left open, but the message must name the host that was tried.
  EXPECT_GE(r.status, 500) << r.raw;
  EXPECT_NE(r.body.value("message", "").find("127.0.0.1"), std::string::npos) << r.raw;
  EXPECT_EQ(get("/v1/superadmin/logs", {{"action", "TEST_MAIL_FAILED"}}).body["total"], 1);
}

TEST_F(PlatformTest, OptimizeRunsTheEnginesUpkeepAndReportsIt) {
  Reply r = call("POST", "/v1/superadmin/database/optimize", nullptr, operator_token_);
  ASSERT_EQ(r.status, 200) << r.raw;
  std::string output = r.body["output"];
  const bool postgres = postgres_server().has_value();
  const std::vector<std::string> steps =
      postgres ? std::vector<std::string>{"ANALYZE", "Connection caches released"}
               : std::vector<std::string>{"ANALYZE", "PRAGMA optimize", "wal_checkpoint"};
  for (const std::string &step : steps)
    EXPECT_NE(output.find(step), std::string::npos) << step << " missing from " << output;
  Reply status = get("/v1/superadmin/database/status");
  EXPECT_EQ(status.body["driver"], postgres ? "postgresql" : "sqlite");
  EXPECT_EQ(status.body["pending_count"], 0);
  // Together with no pending migrations, this makes sure that none is missing from both counts.
  EXPECT_EQ(status.body["ran_count"], status.body["total_migrations"]);
  EXPECT_GT(status.body["total_tables"].get<int>(), 10);
}

// A service started without its newest migration.
class PendingMigrationTest : public PlatformTest {
protected:
  // If the newest version were 12, the limit would be 11 and exactly that one migration would stay
  // pending. It is set in the constructor because it has to be in place before the database is
  // opened.
  PendingMigrationTest() { open_options_.migrate_up_to = newest().version - 1; }
  // Relies on the migration list being in ascending version order; otherwise the limit would hold
  // back more than one.
  static const storage::Migration &newest() { return storage::migrations().back(); }
};

TEST_F(PendingMigrationTest, RunSafeMigrationAppliesWhatStartUpLeftPending) {
  Reply before = get("/v1/superadmin/database/status");
  ASSERT_EQ(before.status, 200) << before.raw;
  EXPECT_EQ(before.body["pending_count"], 1);
  const json &last = before.body["migrations"].back();
  EXPECT_EQ(last["status"], "Pending");
  // A batch number is given only when a migration runs, so a pending one has null.
  EXPECT_TRUE(last["batch"].is_null());
  EXPECT_EQ(before.body["migrations"][0]["status"], "Ran");

  Reply run = call("POST", "/v1/superadmin/database/migrate", nullptr, operator_token_);
  ASSERT_EQ(run.status, 200) << run.raw;
  EXPECT_NE(
      run.body["output"].get<std::string>().find("Migrated: " + storage::migration_name(newest())),
      std::string::npos)
      << run.raw;
  Reply after = get("/v1/superadmin/database/status");
  EXPECT_EQ(after.body["pending_count"], 0);
  EXPECT_EQ(after.body["migrations"].back()["status"], "Ran");
  // Migrations applied in one run share a batch. If start-up's were batch 1, the one applied by
  // the request is batch 2.
  EXPECT_EQ(after.body["migrations"].back()["batch"].get<int>(),
            after.body["migrations"][0]["batch"].get<int>() + 1);

  // Running it again is harmless and says so.
  Reply again = call("POST", "/v1/superadmin/database/migrate", nullptr, operator_token_);
  ASSERT_EQ(again.status, 200);
  EXPECT_EQ(again.body["output"].get<std::string>().find("Migrated:"), std::string::npos);
  // Both requests are logged, including the second one, which applied nothing.
  EXPECT_EQ(get("/v1/superadmin/logs", {{"action", "MIGRATION_RUN"}}).body["total"], 2);
}

} // namespace
} // namespace vesk::cloud::testing
