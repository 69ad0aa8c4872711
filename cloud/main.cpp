// vesk-cloud: the reference cloud service of the point-of-sale suite.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "api/service.h"
#include "data_dir.h"
#include "options.h"
#include "security/credentials.h"
#include "security/secret_box.h"
#include "seed/bootstrap.h"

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

int run(const Options &options) {
  if (!security::initialise()) {
    std::cerr << "vesk-cloud: libsodium could not start\n";
    return 1;
  }
  std::string db_path = options.db_path.empty()
                            ? (vesk::vault::data_dir() / "vesk-cloud.db").string()
                            : options.db_path;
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
    auto database = storage::open_database(db_path);
    storage::Database &db = *database;
    seed::ensure_operator(
        db, {env("VESK_ADMIN_EMAIL").value_or("admin@vesk.local"), env("VESK_ADMIN_PASSWORD")},
        std::cerr);
    if (options.seed_demo)
      seed::ensure_demo_store(
          db, {env("VESK_DEMO_EMAIL").value_or("demo@vesk.local"), env("VESK_DEMO_PASSWORD")},
          *options.seed_demo, std::cerr);
    api::Settings settings;
    auto box = security::SecretBox::load(db_path + ".key");
    if (!box) {
      std::cerr << "vesk-cloud: no usable secret key (VESK_CLOUD_SECRET_KEY or " << db_path
                << ".key)\n";
      return 1;
    }
    settings.secret_box = std::make_shared<const security::SecretBox>(*box);
    if (auto chat = env("VESK_WHATSAPP_CHAT_URL"))
      settings.whatsapp_chat_url = *chat;
    api::Service service(db, settings);
    http::Server server([&service](const http::Request &r) { return service.handle(r); });
    if (auto error = server.start(server_options)) {
      std::cerr << "vesk-cloud: " << *error << '\n';
      return 1;
    }
    std::cerr << "vesk-cloud: serving " << (server_options.tls_cert_pem.empty() ? "http" : "https")
              << "://" << options.host << ':' << server.port() << "/api with " << db_path << '\n';
    int signal = 0;
    sigwait(&stop_signals, &signal);
    std::cerr << "vesk-cloud: stopping\n";
    server.stop();
  } catch (const std::exception &e) {
    std::cerr << "vesk-cloud: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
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
  return run(options);
}
