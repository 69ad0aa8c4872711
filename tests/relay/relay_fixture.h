// Shared helpers for the relay tests: requests as a page would send them and configurations that
// point at a test cloud.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "relay.h"
#include "test_cloud.h"

namespace vesk::relay::testing {

inline RelayRequest page_request(std::string method, std::string target, Headers headers = {},
                                 std::string body = {}) {
  return {std::move(method), std::move(target), std::move(headers), std::move(body)};
}

inline RelayConfig config_for(std::string base_url) {
  RelayConfig config;
  config.base_url = std::move(base_url);
  return config;
}

inline void expect_offline(const RelayResponse &response) {
  const RelayResponse offline = offline_answer();
  EXPECT_EQ(response.status, 503);
  EXPECT_EQ(response.body, offline.body);
  EXPECT_EQ(response.content_type, "application/json; charset=utf-8");
  EXPECT_EQ(response.cache_control, "");
}

// One call through a relay of its own, for a configuration made for that call.
inline RelayResponse relay_once(RelayConfig config, const RelayRequest &request,
                                OfflineLog *log = nullptr) {
  return CloudRelay(std::move(config), log).forward(request);
}

// A plain-HTTP test cloud and one relay pointing at it for the whole test, keeping its
// connection between calls as the program does.
class RelayTest : public ::testing::Test {
protected:
  RelayResponse send(const RelayRequest &request) { return relay.forward(request); }

  // The single request the cloud received; fails the test when there was not exactly one.
  ReceivedRequest only_received() {
    auto received = cloud.received();
    EXPECT_EQ(received.size(), 1u);
    return received.empty() ? ReceivedRequest{} : received.front();
  }

  TestCloud cloud;
  CloudRelay relay{config_for(cloud.base_url())};
};

} // namespace vesk::relay::testing
