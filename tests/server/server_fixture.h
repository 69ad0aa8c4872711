// Starts the loopback server on a free port with a relay stand-in that records what it got.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "http_client.h"
#include "server.h"

namespace vesk::test {

class ServerTest : public ::testing::Test {
protected:
  // Override to replace the relay stand-in or other options before the server starts.
  virtual void configure(server::ServerOptions &) {}

  void SetUp() override {
    server::ServerOptions options;
    options.port = 0;
    options.relay = [this](const relay::RelayRequest &request) {
      std::lock_guard lock(mutex_);
      relayed_.push_back(request);
      return relay::RelayResponse{299, "text/x-relayed", "no-store", "relayed " + request.target};
    };
    configure(options);
    server_ = server::start_server(options);
    ASSERT_NE(server_, nullptr);
    port_ = server::listening_port(*server_);
  }

  HttpAnswer get(const std::string &target) { return http(port_, {.target = target}); }

  std::vector<relay::RelayRequest> relayed() {
    std::lock_guard lock(mutex_);
    return relayed_;
  }

  std::shared_ptr<server::LoopbackServer> server_;
  uint16_t port_ = 0;

private:
  std::mutex mutex_;
  std::vector<relay::RelayRequest> relayed_;
};

} // namespace vesk::test
