// Command line of vesk-cloud.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "http/server.h"

namespace vesk::cloud {

struct Options {
  std::string host = "127.0.0.1";
  uint16_t port = 8787;
  std::string db_path; // a SQLite file or a postgresql:// URL; empty: the data directory's file
  std::string tls_cert_file;
  std::string tls_key_file;
  std::optional<int> seed_demo;
  int seed_orders = 0;    // a year of orders for the demo store, for trying it at scale
  int seed_customers = 0; // more customers for the demo store
  // Set: reset this account's password and end instead of serving.
  std::optional<std::string> reset_password_email;
  // Migrations above this version are left pending for the console's "Run Safe Migration".
  int migrate_up_to = INT_MAX;
  // A platform of this many stores and orders for benchmarks.
  struct PlatformSize {
    int stores = 0;
    int64_t orders = 0;
    int64_t orders_per_transaction = 20'000;
  };
  std::optional<PlatformSize> seed_platform;
  bool help = false;
  bool version = false;
};

inline constexpr const char *kUsage =
    "usage: vesk-cloud [--listen HOST:PORT] [--db FILE|URL] [--tls-cert FILE --tls-key FILE] "
    "[--seed-demo N [--seed-orders N] [--seed-customers N]] [--seed-platform STORES:ORDERS[:BATCH]]\n"
    "       [--no-migrate | --migrate-to VERSION]\n"
    "       vesk-cloud --reset-password EMAIL [--db FILE|URL]\n"
    "       vesk-cloud --version | --help\n"
    "  --db postgresql://USER@HOST:PORT/NAME  keep the data in PostgreSQL, shared by any number\n"
    "                     of instances (password from PGPASSWORD or ~/.pgpass, or in the URL)\n"
    "  --no-migrate       start without applying pending migrations (the console applies them)\n"
    "  --migrate-to N     apply migrations up to version N only and leave the rest pending\n"
    "  --seed-platform S:O[:B]  add S stores and O orders in all, for benchmarks, whole stores in\n"
    "                     transactions of about B orders (20000); a run stopped by SIGTERM or\n"
    "                     SIGINT keeps the stores written and the next one carries on\n";

// The options, or the error text to print with the usage.
std::variant<Options, std::string> parse_options(const std::vector<std::string> &args);

} // namespace vesk::cloud
