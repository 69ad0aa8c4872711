// Starts vesk-cloud's service on 127.0.0.1 with a fresh database and talks to it with libcurl.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "api/service.h"
#include "http/server.h"
#include "storage/engine.h"

namespace vesk::cloud::testing {

using json = nlohmann::json;

struct Reply {
  long status = 0;
  json body;
  std::string raw;
  std::map<std::string, std::string> headers; // names in lower case
};

struct StoreAccount {
  std::string token;
  int64_t store_id = 0;
  int64_t user_id = 0;
};

class CloudTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Called before the service starts, to change its settings.
  virtual void adjust(api::Settings &) {}

  // Sends a request under /api; `body` is sent as JSON unless it is a string, sent as it is.
  Reply call(const std::string &method, const std::string &path, const json &body = nullptr,
             const std::string &token = "");
  // The reply, or nothing when no answer came (the server is down or closed the connection).
  std::optional<Reply> try_send(const std::string &method, const std::string &path,
                                const std::string &raw, const std::string &token = "",
                                bool chunked = false);
  // `chunked` sends the body without a declared length.
  Reply send_raw(const std::string &method, const std::string &path, const std::string &raw,
                 const std::string &token = "", bool chunked = false);

  // Registers a new company and answers its owner's token and ids; `api` names another service
  // (a vesk-cloud process: its base URL) instead of this one.
  StoreAccount register_store(const std::string &email, const std::string &company = "Corner Shop",
                              const std::string &api = "");
  // Creates a product in the store and answers its id.
  int64_t add_product(const StoreAccount &store, const json &fields);

  // The service's clock, in seconds since the epoch; tests move it.
  std::shared_ptr<std::atomic<int64_t>> now_ =
      std::make_shared<std::atomic<int64_t>>(1'800'000'000);
  std::filesystem::path dir_;
  // How SetUp opens the database (a test may leave migrations pending), and where it is.
  storage::OpenOptions open_options_;
  std::string db_location_;
  std::unique_ptr<storage::Database> db_;
  std::unique_ptr<api::Service> service_;
  std::unique_ptr<http::Server> server_;
  std::string base_;
};

// libcurl callbacks: one appends the body to a std::string, the other keeps each header in a
// std::map<std::string, std::string> under its name in lower case.
size_t append_body(char *data, size_t size, size_t count, void *out);
size_t collect_header(char *data, size_t size, size_t count, void *out);

// Writes a database at `location` with the schema as it stood at migration `version`, then runs
// `sql` on it: a database of an earlier release, to open with the current one.
void write_old_database(const std::string &location, int version, const std::string &sql);

// A sale as the counter sends it, with one line per (product id, quantity, price).
json sale(const std::string &invoice, double amount, const json &lines,
          const json &extra = json::object());

} // namespace vesk::cloud::testing
