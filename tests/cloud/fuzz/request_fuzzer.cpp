// libFuzzer target over the cloud API's request handler. An input is the method on the first
// line, the path on the second, a token choice on the third ("owner", "none" or anything else as
// the token itself), and the rest is the body. The service runs on a temporary database holding
// one store, so most routes reach their handlers.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "api/service.h"
#include "security/credentials.h"
#include "security/secret_box.h"
#include "storage/engine.h"

namespace {

using namespace vesk::cloud;

struct World {
  std::filesystem::path dir;
  std::unique_ptr<storage::Database> db;
  std::unique_ptr<api::Service> service;
  std::string owner_token;

  World() {
    security::initialise();
    dir = std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    db = storage::open_database((dir / "fuzz.db").string());
    api::Settings settings;
    auto box = security::SecretBox::load((dir / "fuzz.db.key").string());
    settings.secret_box = std::make_shared<const security::SecretBox>(*box);
    // Sign-in limits would soon refuse every sign-in the fuzzer tries; that path has its tests.
    settings.sign_in_max_failures = 1 << 30;
    settings.sign_in_address_max_failures = 1 << 30;
    service = std::make_unique<api::Service>(*db, settings);
    http::Request registration;
    registration.method = "POST";
    registration.path = "/api/v1/auth/register-company";
    registration.body = R"({"company_name":"Fuzz","name":"Owner","email":"fuzz@shop.test",)"
                        R"("password":"secret-123","password_confirmation":"secret-123"})";
    owner_token = service->handle(registration).body.value("token", "");
  }
  ~World() { std::filesystem::remove_all(dir); }
};

std::string_view next_line(std::string_view &rest) {
  size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static World world;
  std::string_view rest(reinterpret_cast<const char *>(data), size);
  http::Request request;
  request.method = next_line(rest);
  request.path = "/api" + std::string(next_line(rest));
  std::string_view token = next_line(rest);
  if (token == "owner")
    request.authorization = "Bearer " + world.owner_token;
  else if (token != "none")
    request.authorization = "Bearer " + std::string(token);
  request.remote_address = "127.0.0.1";
  request.body = rest;
  http::Response response = world.service->handle(request);
  if (response.status < 100 || response.status > 599 || response.status == 500)
    __builtin_trap();
  return 0;
}
