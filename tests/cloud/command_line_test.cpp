// The real vesk-cloud executable's one-shot commands: --version, and --reset-password over the
// database file a running service has open, with its entry in the audit trail.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Runs the real vesk-cloud binary through a shell against the database file that the fixture's
// service is using, then checks the effect from both sides: what the command printed and what the
// service and its tables now say. Each run is gathered into one result holding the exit status,
// standard output and standard error. The two streams are kept apart because the new password must
// appear on standard output and must not appear among the messages. HTTP sign-ins show whether
// passwords and sessions changed, and direct queries show the stored hash and the audit entry.
struct CommandRun {
  int status = -1; // exit status
  std::string out, err;
};

// Runs vesk-cloud with `arguments` (already quoted for the shell).
CommandRun run_cloud(const std::string &arguments, const std::filesystem::path &err_file) {
  CommandRun result;
  // popen hands over standard output only, so the shell sends standard error to a file. The single
  // quotes keep spaces in the path together; a path with a single quote in it would end the
  // quoting early.
  const std::string command =
      std::string(VESK_CLOUD_BINARY) + " " + arguments + " 2>'" + err_file.string() + "'";
  FILE *pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return result;
  char buffer[512];
  // Reads until fread returns 0, that is until the command closes its output, so pclose does not
  // close the pipe on a command that is still writing.
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    result.out.append(buffer, n);
  int raw = ::pclose(pipe);
  // pclose gives a wait status, not an exit code. A command ended by a signal has no exit code and
  // is reported as -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // Read only after pclose, when the command has finished writing. The redirection empties the
  // file at each run, so a test that runs several commands sees just the latest one's messages.
  std::ifstream err(err_file);
  std::ostringstream text;
  text << err.rdbuf();
  result.err = text.str();
  return result;
}

class CommandLineTest : public CloudTest {
protected:
  CommandRun cloud(const std::string &arguments) { return run_cloud(arguments, dir_ / "err.txt"); }
  std::string db_argument() const { return "--db '" + db_location_ + "'"; }
  long login(const std::string &email, const std::string &password) {
    return call("POST", "/v1/auth/login", {{"email", email}, {"password", password}}).status;
  }
  // Counts through the fixture's own connection, so it sees what another process has committed.
  // COUNT(*) yields a row even when nothing matches, so -1 would mean that the query gave no row
  // at all.
  int64_t reset_entries() {
    auto conn = db_->connection();
    auto row = conn->query("SELECT COUNT(*) AS n FROM audit_log WHERE action = 'PASSWORD_RESET'");
    return row.next() ? row.integer("n") : -1;
  }
};

TEST_F(CommandLineTest, VersionNamesTheProjectVersionAndCommit) {
  CommandRun run = cloud("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::regex_match(run.out, std::regex(std::string("vesk-cloud ") + VESK_VERSION +
                                                   R"( \(commit [0-9A-Za-z._-]+\)\n)")))
      << run.out;
}

TEST_F(CommandLineTest, ResetPasswordGivesANewPasswordOnceSignsOutEverySessionAndIsAudited) {
  StoreAccount shop = register_store("owner@shop.test");
  StoreAccount other = register_store("other@shop.test", "Other Shop");
  // Opens a second session beside the one from registration; together they are the 2 sessions that
  // the messages below must report as signed out.
  ASSERT_EQ(login("owner@shop.test", "secret-123"), 200);

  // Any case of the address finds the account, as sign-in does.
  CommandRun run = cloud("--reset-password OWNER@Shop.test " + db_argument());
  ASSERT_EQ(run.status, 0) << run.err;
  // The match keeps iterators into run.out, so `run` must stay alive and unchanged for as long as
  // password[1] is used.
  std::smatch password;
  ASSERT_TRUE(std::regex_match(run.out, password, std::regex(R"(([A-Za-z0-9]{16})\n)"))) << run.out;
  EXPECT_EQ(run.err.find(password[1].str()), std::string::npos) << "shown once, on stdout only";
  EXPECT_NE(run.err.find("password of owner@shop.test reset"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("2 session(s) signed out"), std::string::npos) << run.err;

  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).status, 401);
  EXPECT_EQ(login("owner@shop.test", "secret-123"), 422) << "the old password is refused";
  EXPECT_EQ(login("owner@shop.test", password[1].str()), 200);
  // Another account keeps its password and its sessions.
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, other.token).status, 200);
  EXPECT_EQ(login("other@shop.test", "secret-123"), 200);

  // The stored form is the argon2id hash, never the password.
  auto conn = db_->connection();
  auto row = conn->query("SELECT password_hash FROM users WHERE email = ?", {"owner@shop.test"});
  ASSERT_TRUE(row.next());
  // rfind with position 0 can match only at the start, so a result of 0 means that the hash begins
  // with this prefix.
  EXPECT_EQ(row.text("password_hash").rfind("$argon2id$", 0), 0u);

  // One audit entry, in the account's store, naming the command line and this machine; never the
  // password.
  auto entry = conn->query("SELECT * FROM audit_log WHERE action = 'PASSWORD_RESET'");
  ASSERT_TRUE(entry.next());
  EXPECT_EQ(entry.text("details"), "Password of User 'Owner of Corner Shop' <owner@shop.test> (#" +
                                       std::to_string(shop.user_id) +
                                       ") reset from the command line; 2 session(s) signed out");
  EXPECT_EQ(entry.optional_text("user_name"), "Command line (vesk-cloud --reset-password)");
  // No signed-in user stands behind the command, so user_id is null, while store_id still ties the
  // entry to the account's store.
  EXPECT_EQ(entry.optional_integer("user_id"), std::nullopt);
  EXPECT_EQ(entry.optional_integer("store_id"), shop.store_id);
  EXPECT_EQ(entry.text("ip_address"), "local");
  EXPECT_TRUE(std::regex_match(entry.text("created_at"),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(entry.text("details").find(password[1].str()), std::string::npos);
  EXPECT_FALSE(entry.next()) << "one entry per reset";
}

TEST_F(CommandLineTest, ResetPasswordRefusesWhatItCannotReset) {
  register_store("owner@shop.test");
  // Nothing creates this file, so its absence after the loop shows that the refused command did
  // not create it either.
  const std::string missing_db = (dir_ / "missing.db").string();
  struct Case {
    const char *name;
    std::string arguments;
    const char *message;
  };
  const Case cases[] = {
      {"unknown e-mail", "--reset-password nobody@shop.test " + db_argument(),
       "no account with the e-mail nobody@shop.test"},
      {"no database file", "--reset-password owner@shop.test --db '" + missing_db + "'",
       "no database at"},
      {"no e-mail", "--reset-password", "missing value for --reset-password"},
  };
  for (const Case &c : cases) {
    CommandRun run = cloud(c.arguments);
    EXPECT_NE(run.status, 0) << c.name;
    // Standard output stays empty on a refusal, so a caller that reads the password from it cannot
    // take an error message for one.
    EXPECT_TRUE(run.out.empty()) << c.name << ": " << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing_db)) << "a mistyped path creates no database";
  // The account named in two of the refused commands still has its first password.
  EXPECT_EQ(login("owner@shop.test", "secret-123"), 200);
  EXPECT_EQ(reset_entries(), 0) << "a refused reset leaves no audit entry";
}

} // namespace
} // namespace vesk::cloud::testing
