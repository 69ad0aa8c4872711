/*
 * Turns the command line into an Options value, or into an error text for the first problem found.
 * One pass over the arguments handles the flags that stand alone, then treats everything else as
 * an option followed by its value. Rules that tie options together are checked after the pass, so
 * their order on the command line does not matter.
 */
#include "options.h"

#include <charconv>

namespace vesk::cloud {

namespace {

// Accepts only text that is a number from end to end, so "80x", " 80" and "+80" fail, as does
// empty text. A value too big for T, such as 70000 for a uint16_t, is reported through ec. `out`
// is left untouched on failure.
template <typename T> bool parse_number(const std::string &text, T &out, T low, T high) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

} // namespace

std::variant<Options, std::string> parse_options(const std::vector<std::string> &args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a mistake in a later argument still wins over the help text.
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--no-migrate") {
      // Shares its field with --migrate-to; whichever comes last counts.
      options.migrate_up_to = 0;
      continue;
    }
    if (i + 1 >= args.size())
      return "missing value for " + arg;
    // Takes the next argument as it stands, even one that begins with dashes, and moves i past it.
    const std::string &value = args[++i];
    if (arg == "--listen") {
      // The last colon splits the text, so a host may contain colons itself: "[::1]:8787" gives
      // "[::1]" and 8787.
      size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0)
        return "--listen wants HOST:PORT";
      options.host = value.substr(0, colon);
      if (!parse_number<uint16_t>(value.substr(colon + 1), options.port, 0, 65535))
        return "invalid port in --listen " + value;
    } else if (arg == "--reset-password") {
      if (value.empty())
        return "--reset-password wants the account's e-mail";
      options.reset_password_email = value;
    } else if (arg == "--db") {
      options.db_path = value;
    } else if (arg == "--tls-cert") {
      options.tls_cert_file = value;
    } else if (arg == "--tls-key") {
      options.tls_key_file = value;
    } else if (arg == "--seed-demo") {
      int n = 0;
      if (!parse_number<int>(value, n, 0, 10'000'000))
        return "invalid --seed-demo " + value;
      // Zero still counts as asking for the demo data, since the field is set.
      options.seed_demo = n;
    } else if (arg == "--seed-orders" || arg == "--seed-customers") {
      int n = 0;
      if (!parse_number<int>(value, n, 0, 10'000'000))
        return "invalid " + arg + " " + value;
      (arg == "--seed-orders" ? options.seed_orders : options.seed_customers) = n;
    } else if (arg == "--migrate-to") {
      if (!parse_number<int>(value, options.migrate_up_to, 0, INT_MAX))
        return "invalid --migrate-to " + value;
    } else if (arg == "--seed-platform") {
      size_t colon = value.find(':');
      // For "1000:1000000:500" the colons are at 4 and 12, so the orders are the 7 characters from
      // 5. Without a batch the length is huge and substr stops at the end of the text;
      // orders_per_transaction then keeps its default.
      size_t batch_colon = colon == std::string::npos ? colon : value.find(':', colon + 1);
      Options::PlatformSize size;
      if (colon == std::string::npos ||
          !parse_number<int>(value.substr(0, colon), size.stores, 1, 100'000) ||
          !parse_number<int64_t>(value.substr(colon + 1, batch_colon - colon - 1), size.orders, 0,
                                 100'000'000) ||
          (batch_colon != std::string::npos &&
           !parse_number<int64_t>(value.substr(batch_colon + 1), size.orders_per_transaction, 1,
                                  100'000'000)))
        return "--seed-platform wants STORES:ORDERS[:BATCH], e.g. 1000:1000000";
      options.seed_platform = size;
    } else {
      return "unknown option " + arg;
    }
  }
  if ((options.seed_orders || options.seed_customers) && !options.seed_demo)
    return "--seed-orders and --seed-customers go with --seed-demo";
  // True when exactly one of the two is given; an empty value counts as not given.
  if (options.tls_cert_file.empty() != options.tls_key_file.empty())
    return "--tls-cert and --tls-key go together";
  return options;
}

} // namespace vesk::cloud
