// vesk-cloud: the reference cloud service of the point-of-sale suite.
#include <sys/stat.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "admin/password_reset.h"
#include "api/clock.h"
#include "api/service.h"
#include "build_info.h"
#include "data_dir.h"
#include "messaging/sender.h"
#include "options.h"
#include "security/credentials.h"
#include "security/secret_box.h"
#include "seed/bootstrap.h"
#include "seed/platform_data.h"
#include "storage/platform/audit_log.h"
#include "storage/postgres/postgres_engine.h"
#include "storage/text_indexer.h"

namespace {

using namespace vesk::cloud;

std::optional<std::string> env(const char *name) {
  const char *value = std::getenv(name);
  if (!value || !*value)
    return std::nullopt;
  return std::string(value);
}

std::optional<std::string> read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Whole numbers from the environment, each within its bounds; the error text when one is not.
std::optional<std::string> read_settings(api::Settings &settings, storage::OpenOptions &database) {
  struct Number {
    const char *name;
    int64_t scale, low, high;
    std::function<void(int64_t)> set;
  };
  const Number numbers[] = {
      {"VESK_CLOUD_TOKEN_IDLE_HOURS", 3600, 1, 24 * 365,
       [&](int64_t v) { settings.token_idle_seconds = v; }},
      {"VESK_CLOUD_TOKEN_MAX_AGE_HOURS", 3600, 1, 24 * 3650,
       [&](int64_t v) { settings.token_max_age_seconds = v; }},
      {"VESK_CLOUD_SIGNIN_MAX_FAILURES", 1, 1, 1000,
       [&](int64_t v) { settings.sign_in_max_failures = static_cast<int>(v); }},
      {"VESK_CLOUD_SIGNIN_ADDRESS_MAX_FAILURES", 1, 1, 100000,
       [&](int64_t v) { settings.sign_in_address_max_failures = static_cast<int>(v); }},
      {"VESK_CLOUD_SIGNIN_WINDOW_MINUTES", 60, 1, 24 * 60,
       [&](int64_t v) { settings.sign_in_window_seconds = v; }},
      {"VESK_CLOUD_DB_POOL_SIZE", 1, 1, 1000,
       [&](int64_t v) { database.pool_size = static_cast<size_t>(v); }},
      {"VESK_CLOUD_DB_STATEMENT_TIMEOUT_SECONDS", 1, 1, 3600,
       [&](int64_t v) { database.statement_timeout = std::chrono::seconds(v); }},
  };
  for (const Number &n : numbers) {
    auto text = env(n.name);
    if (!text)
      continue;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || value < n.low || value > n.high)
      return std::string(n.name) + " must be a whole number from " + std::to_string(n.low) +
             " to " + std::to_string(n.high);
    n.set(value * n.scale);
  }
  return std::nullopt;
}

size_t pending_migrations(storage::Database &db) {
  size_t pending = 0;
  for (const storage::MigrationState &m : db.schema_status().migrations)
    pending += !m.batch.has_value();
  return pending;
}

// Records the migrations this start applied (those applied at `since` or later) in the audit
// trail, as the console's migrations are. A trail that does not exist yet (its migration is still
// pending) records nothing.
void record_migrations_of_start(storage::Database &db, const std::string &since) {
  std::string names;
  for (const storage::MigrationState &m : db.schema_status().migrations)
    if (m.applied_at && *m.applied_at >= since)
      names += (names.empty() ? "" : ", ") + m.name;
  if (names.empty())
    return;
  storage::platform::AuditEntry entry;
  entry.action = "MIGRATION_RUN";
  entry.details = "Migrations applied at start-up: " + names;
  entry.created_at = api::clock::now_iso();
  try {
    db.write([&](storage::Connection &c) { storage::platform::insert_audit_entry(c, entry); });
  } catch (const storage::StorageError &e) {
    std::cerr << "vesk-cloud: the start's migrations could not be recorded: " << e.what() << '\n';
  }
}

// Whether SIGTERM or SIGINT waits (both are blocked, so one sent during start-up stays pending).
bool stop_requested(const sigset_t &stop_signals) {
  sigset_t pending;
  sigpending(&pending);
  for (int signal : {SIGTERM, SIGINT})
    if (sigismember(&stop_signals, signal) && sigismember(&pending, signal))
      return true;
  return false;
}

// The operator account, and the demo and benchmark data when asked for. Data is written only
// into a schema that is up to date; with migrations pending it waits for the next start. Answers
// false when a stop signal ended the benchmark seeding, so the service should not start.
bool seed_accounts(storage::Database &db, const Options &options, const api::Settings &settings,
                   const sigset_t &stop_signals) {
  size_t pending = pending_migrations(db);
  if (pending)
    std::cerr << "vesk-cloud: " << pending
              << " migration(s) pending; \"Run Safe Migration\" in the console applies them\n";
  if (pending == db.schema_status().migrations.size()) {
    std::cerr << "vesk-cloud: the database has no schema yet, so no one can sign in; start once "
                 "without --no-migrate\n";
    return true;
  }
  seed::ensure_operator(
      db, {env("VESK_ADMIN_EMAIL").value_or("admin@vesk.local"), env("VESK_ADMIN_PASSWORD")},
      std::cerr);
  if (pending) {
    if (options.seed_demo || options.seed_platform)
      std::cerr << "vesk-cloud: demo and benchmark data wait until the migrations are applied\n";
    return true;
  }
  if (options.seed_demo) {
    seed::Account owner{env("VESK_DEMO_EMAIL").value_or("demo@vesk.local"),
                        env("VESK_DEMO_PASSWORD")};
    seed::ensure_demo_store(db, owner, *options.seed_demo, std::cerr,
                            {options.seed_orders, options.seed_customers});
    seed::ensure_demo_platform(db, settings, std::cerr);
  }
  if (!options.seed_platform)
    return true;
  return seed::ensure_platform(db, settings,
                               {options.seed_platform->stores, options.seed_platform->orders,
                                options.seed_platform->orders_per_transaction},
                               std::cerr, [&] { return stop_requested(stop_signals); });
}

std::string database_path(const Options &options) {
  return options.db_path.empty() ? (vesk::vault::data_dir() / "vesk-cloud.db").string()
                                 : options.db_path;
}

// Where the database is, for messages: a URL without its password.
std::string shown(const std::string &db_path) {
  return storage::postgres::is_url(db_path) ? storage::postgres::without_password(db_path)
                                            : db_path;
}

// The key file that seals the stores' secrets sits beside a SQLite file; with a database server it
// is the data directory's (instances sharing a server share the key through VESK_CLOUD_SECRET_KEY).
std::string key_path(const std::string &db_path) {
  if (storage::postgres::is_url(db_path))
    return (vesk::vault::data_dir() / "vesk-cloud.key").string();
  return db_path + ".key";
}

// Prints the new password alone on standard output, once; what happened goes to standard error,
// which the service's journal keeps when run by its unit.
int reset_password(const Options &options) {
  const std::string db_path = database_path(options);
  const std::string &email = *options.reset_password_email;
  std::error_code ignored;
  if (!storage::postgres::is_url(db_path) && !std::filesystem::is_regular_file(db_path, ignored)) {
    std::cerr << "vesk-cloud: no database at " << db_path << " (give it with --db FILE)\n";
    return 1;
  }
  try {
    auto database = storage::open_database(db_path);
    auto result = admin::reset_password(*database, email);
    if (auto *failure = std::get_if<admin::ResetFailure>(&result)) {
      if (*failure == admin::ResetFailure::UnknownEmail)
        std::cerr << "vesk-cloud: no account with the e-mail " << email << " in " << shown(db_path)
                  << '\n';
      else
        std::cerr << "vesk-cloud: not enough memory to hash the new password\n";
      return 1;
    }
    const auto &reset = std::get<admin::PasswordReset>(result);
    std::cout << reset.password << std::endl;
    std::cerr << "vesk-cloud: password of " << reset.email << " reset in " << shown(db_path) << "; "
              << reset.revoked_sessions << " session(s) signed out. The new password is shown "
              << "only now.\n";
  } catch (const std::exception &e) {
    std::cerr << "vesk-cloud: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

int run(const Options &options) {
  std::string db_path = database_path(options);
  http::ServerOptions server_options;
  server_options.host = options.host;
  server_options.port = options.port;
  if (!options.tls_cert_file.empty()) {
    auto cert = read_file(options.tls_cert_file), key = read_file(options.tls_key_file);
    if (!cert || !key) {
      std::cerr << "vesk-cloud: cannot read the TLS certificate or key\n";
      return 1;
    }
    server_options.tls_cert_pem = *cert;
    server_options.tls_key_pem = *key;
  }

  // SIGTERM and SIGINT are taken by sigwait below, in this thread only; every thread started
  // later inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    api::Settings settings;
    storage::OpenOptions open_options;
    open_options.migrate_up_to = options.migrate_up_to;
    if (auto error = read_settings(settings, open_options)) {
      std::cerr << "vesk-cloud: " << *error << '\n';
      return 1;
    }
    const std::string opened_at = api::clock::now_iso();
    auto database = storage::open_database(db_path, open_options);
    storage::Database &db = *database;
    record_migrations_of_start(db, opened_at);
    std::string key_error;
    auto box = security::SecretBox::load(key_path(db_path), &key_error);
    if (!box) {
      std::cerr << "vesk-cloud: no usable secret key: " << key_error << '\n';
      return 1;
    }
    settings.secret_box = std::make_shared<const security::SecretBox>(*box);
    if (auto chat = env("VESK_WHATSAPP_CHAT_URL"))
      settings.whatsapp_chat_url = *chat;
    if (!seed_accounts(db, options, settings, stop_signals)) {
      std::cerr << "vesk-cloud: stopping\n";
      return 0;
    }
    // The text indexes filled in arrears hold every row before the first request (a seeding or
    // an earlier run may have left many), then keep up in the background.
    storage::TextIndexer::catch_up(db);
    storage::TextIndexer indexer(db);
    indexer.start();
    api::Service service(db, settings);
    // Customer messages queued by sales and reminders go out from here, in the background.
    messaging::Sender sender(db, settings.secret_box);
    sender.start();
    http::Server server([&service](http::Request &r) { return service.handle(r); },
                        [&service](http::Request &r) { return service.admit(r); });
    if (auto error = server.start(server_options)) {
      std::cerr << "vesk-cloud: " << *error << '\n';
      return 1;
    }
    std::cerr << "vesk-cloud: serving " << (server_options.tls_cert_pem.empty() ? "http" : "https")
              << "://" << options.host << ':' << server.port() << "/api with " << shown(db_path)
              << '\n';
    int signal = 0;
    sigwait(&stop_signals, &signal);
    std::cerr << "vesk-cloud: stopping\n";
    server.stop();
    sender.stop();
    indexer.stop();
  } catch (const std::exception &e) {
    std::cerr << "vesk-cloud: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  tzset(); // "today" for sales and the dashboard is the date in TZ
  auto parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (auto *error = std::get_if<std::string>(&parsed)) {
    std::cerr << "vesk-cloud: " << *error << '\n' << kUsage;
    return 2;
  }
  const Options &options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << vesk::build_info::version_line("vesk-cloud");
    return 0;
  }
  // Everything the service creates (data directory, database, key file) is its user's alone.
  umask(077);
  if (!security::initialise()) {
    std::cerr << "vesk-cloud: libsodium could not start\n";
    return 1;
  }
  if (options.reset_password_email)
    return reset_password(options);
  return run(options);
}
