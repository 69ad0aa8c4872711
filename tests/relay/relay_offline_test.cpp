// Every way the cloud can fail to answer ends in the same offline answer.
#include <chrono>

#include "relay_fixture.h"
#include "scripted_server.h"
#include "test_certificates.h"

namespace vesk::relay::testing {
namespace {

using Clock = std::chrono::steady_clock;

long elapsed_ms(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

TEST(RelayOfflineAnswer, IsTheFixed503JsonOf81BytesWithoutCacheControl) {
  const RelayResponse offline = offline_answer();
  EXPECT_EQ(offline.status, 503);
  EXPECT_EQ(offline.content_type, "application/json; charset=utf-8");
  EXPECT_EQ(offline.cache_control, "");
  EXPECT_EQ(offline.body,
            R"({"status":"error","offline":true,"message":"Cloud server unreachable (offline)."})");
  EXPECT_EQ(offline.body.size(), 81u);
}

TEST(RelayOffline, WithoutABaseUrlEveryCallIsOffline) {
  expect_offline(relay(RelayConfig{}, page_request("GET", "/api/v1/auth/me")));
}

TEST(RelayOffline, NoHttpAnswerGivesTheOfflineAnswer) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"closed before the status line", ""},
      {"half a status line", "HTTP/1.1 20"},
      {"not HTTP", "hello there\r\n"},
  };
  for (const auto &[name, reply] : cases) {
    SCOPED_TRACE(name);
    ScriptedServer cloud(reply);
    expect_offline(relay(config_for(cloud.base_url()), page_request("GET", "/api/v1/auth/me")));
    EXPECT_EQ(cloud.accepted(), 1);
  }
}

TEST(RelayOffline, RefusedConnectionIsAnsweredWithoutWaitingForTheConnectLimit) {
  RelayConfig config = config_for("http://127.0.0.1:" + std::to_string(closed_port()) + "/api");
  const auto start = Clock::now();
  expect_offline(relay(config, page_request("POST", "/api/v1/vendor/pos/checkout", {}, "{}")));
  EXPECT_LT(elapsed_ms(start), config.connect_timeout_ms / 2);
}

TEST(RelayOffline, UnknownHostIsOffline) {
  RelayConfig config = config_for("https://vesk-cloud.invalid/api");
  config.total_timeout_ms = 3000;
  expect_offline(relay(config, page_request("GET", "/api/v1/auth/me")));
}

TEST(RelayOffline, CloudThatAcceptsAndNeverAnswersIsOfflineAtTheOverallLimit) {
  ScriptedServer silent("", ScriptedServer::never);
  RelayConfig config = config_for(silent.base_url());
  config.total_timeout_ms = 400;
  const auto start = Clock::now();
  expect_offline(relay(config, page_request("GET", "/api/v1/vendor/products")));
  // libcurl counts its limit in whole milliseconds from its own start: allow for that.
  EXPECT_GE(elapsed_ms(start), config.total_timeout_ms * 9 / 10);
  EXPECT_EQ(silent.accepted(), 1);
}

TEST(RelayOffline, OverallLimitCoversTheWholeRedirectChain) {
  ScriptedServer silent("", ScriptedServer::never);
  TestCloud cloud;
  RelayConfig config = config_for(cloud.base_url());
  config.total_timeout_ms = 400;
  expect_offline(relay(
      config, page_request("GET", "/api/redirect-to?location=" + silent.base_url() + "/v1/hang")));
}

struct TlsCase {
  std::string name;
  std::string host;
  bool trust_test_ca;
  bool answered;
};

TEST(RelayTls, VerifiesTheCloudCertificate) {
  const auto &certificates = test_certificates();
  TestCloud cloud(certificates.server);
  const std::vector<TlsCase> cases = {
      {"trusted CA, matching address", "127.0.0.1", true, true},
      {"CA unknown to the system store", "127.0.0.1", false, false},
      {"name not in the certificate", "localhost", true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RelayConfig config = config_for(cloud.base_url(c.host));
    if (c.trust_test_ca)
      config.ca_file = certificates.ca_file;
    auto response =
        relay(config, page_request("GET", "/api/v1/auth/me", {{"Authorization", "Bearer t"}}));
    if (c.answered) {
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(cloud.received().back().values("Authorization"),
                std::vector<std::string>{"Bearer t"});
    } else {
      expect_offline(response);
    }
  }
  EXPECT_EQ(cloud.received().size(), 1u) << "nothing may reach a cloud that was not verified";
}

TEST(RelayTls, PlainHttpAnswerOnTheTlsPortIsOffline) {
  TestCloud plain;
  RelayConfig config = config_for("https://127.0.0.1:" + std::to_string(plain.port()) + "/api");
  expect_offline(relay(config, page_request("GET", "/api/v1/auth/me")));
}

} // namespace
} // namespace vesk::relay::testing
