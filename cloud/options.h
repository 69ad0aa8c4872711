// Command line of vesk-cloud.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "http/server.h"

namespace vesk::cloud {

struct Options {
  std::string host = "127.0.0.1";
  uint16_t port = 8787;
  std::string db_path; // empty: the data directory's default file
  std::string tls_cert_file;
  std::string tls_key_file;
  std::optional<int> seed_demo;
  int seed_orders = 0;    // a year of orders for the demo store, for trying it at scale
  int seed_customers = 0; // more customers for the demo store
  // Set: reset this account's password and end instead of serving.
  std::optional<std::string> reset_password_email;
  bool help = false;
  bool version = false;
};

inline constexpr const char *kUsage =
    "usage: vesk-cloud [--listen HOST:PORT] [--db FILE] [--tls-cert FILE --tls-key FILE] "
    "[--seed-demo N [--seed-orders N] [--seed-customers N]]\n"
    "       vesk-cloud --reset-password EMAIL [--db FILE]\n"
    "       vesk-cloud --version | --help\n";

// The options, or the error text to print with the usage.
std::variant<Options, std::string> parse_options(const std::vector<std::string> &args);

} // namespace vesk::cloud
