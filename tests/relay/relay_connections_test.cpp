// The relay keeps its connections to the cloud open between calls, and treats one that went bad
// without sending a write twice.
#include <chrono>
#include <thread>

#include "kept_connection_server.h"
#include "relay_fixture.h"
#include "test_certificates.h"

namespace vesk::relay::testing {
namespace {

using namespace std::chrono_literals;
using Step = KeptConnectionServer::Step;

TEST(RelayConnections, OneConnectionServesCallsFromEveryThreadInTurn) {
  const auto &certificates = test_certificates();
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "https" : "http");
    TestCloud cloud(tls ? std::optional(certificates.server) : std::nullopt);
    RelayConfig config = config_for(cloud.base_url());
    config.ca_file = certificates.ca_file;
    CloudRelay relay(config);
    for (int call = 0; call < 6; ++call) // each call on a thread of its own, one after another
      std::thread([&] {
        EXPECT_EQ(relay.forward(page_request("GET", "/api/v1/vendor/products")).status, 200);
      }).join();
    EXPECT_EQ(cloud.received().size(), 6u);
    EXPECT_EQ(cloud.connections(), 1);
  }
}

TEST(RelayConnections, CallsAtOnceOpenNoMoreConnectionsThanThereAreCalls) {
  TestCloud cloud;
  CloudRelay relay(config_for(cloud.base_url()));
  constexpr int kAtOnce = 8;
  auto burst = [&] {
    std::vector<std::thread> pages;
    for (int i = 0; i < kAtOnce; ++i)
      pages.emplace_back([&] {
        for (int call = 0; call < 5; ++call)
          EXPECT_EQ(relay.forward(page_request("GET", "/api/v1/vendor/customers")).status, 200);
      });
    for (auto &page : pages)
      page.join();
  };
  burst();
  burst();
  EXPECT_EQ(cloud.received().size(), 2u * kAtOnce * 5);
  EXPECT_LE(cloud.connections(), kAtOnce) << "never more connections than calls at once";
}

TEST_F(RelayTest, KeepsNoCookieOnItsKeptConnection) {
  send(page_request("GET", "/api/set-cookie"));
  send(page_request("GET", "/api/v1/auth/me", {{"Authorization", "Bearer t"}}));
  ASSERT_EQ(cloud.received().size(), 2u);
  EXPECT_TRUE(cloud.received().back().values("Cookie").empty());
  EXPECT_EQ(cloud.connections(), 1) << "the same connection, so nothing was new about it";
}

// A cloud that closes a connection while it sits idle: the relay sees it closed and sends the
// next call on a new one, once.
TEST(RelayKeptConnection, ClosedByTheCloudWhileIdleIsReplacedBeforeAnythingIsSent) {
  KeptConnectionServer cloud({{Step::answer}}); // every connection closes after one answer
  CloudRelay relay(config_for(cloud.base_url()));
  EXPECT_EQ(relay.forward(page_request("GET", "/api/v1/auth/me")).status, 200);
  std::this_thread::sleep_for(200ms); // the connection sits idle; the cloud's close arrives
  const auto response = relay.forward(page_request(
      "POST", "/api/v1/vendor/pos/checkout", {{"Content-Type", "application/json"}}, "{\"n\":1}"));
  EXPECT_EQ(response.status, 200);
  const auto received = cloud.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received.back().body, "{\"n\":1}");
  EXPECT_EQ(received.back().connection, 1);
}

// A kept connection that breaks after the request went out, without an answer: the cloud may
// have applied it. Only GET and HEAD, which change nothing, are sent again on a new connection.
TEST(RelayKeptConnection, BrokenAfterTheRequestWentOutRepeatsOnlyGetAndHead) {
  struct Case {
    std::string method;
    std::string body;
    bool repeated;
  };
  const std::vector<Case> cases = {
      {"GET", "", true},     {"HEAD", "", true},          {"POST", "{\"n\":1}", false},
      {"POST", "", false},   {"PUT", "{\"n\":1}", false}, {"PATCH", "{\"n\":1}", false},
      {"DELETE", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method + (c.body.empty() ? " without a body" : " with a body"));
    // The first connection answers one request and breaks on the second; later ones answer.
    KeptConnectionServer cloud({{Step::answer, Step::hang_up}, {Step::answer}});
    CloudRelay relay(config_for(cloud.base_url()));
    ASSERT_EQ(relay.forward(page_request("GET", "/api/v1/auth/me")).status, 200);

    const auto response = relay.forward(page_request(
        c.method, "/api/v1/vendor/products/7", {{"Content-Type", "application/json"}}, c.body));
    const auto received = cloud.received();
    if (c.repeated) {
      EXPECT_EQ(response.status, 200);
      ASSERT_EQ(received.size(), 3u);
      EXPECT_EQ(received.back().connection, 1);
    } else {
      expect_offline(response);
      ASSERT_EQ(received.size(), 2u) << "a request that may have been applied went out again";
      EXPECT_EQ(cloud.connections(), 1);
    }
    EXPECT_EQ(received[1].method, c.method);
    EXPECT_EQ(received[1].body, c.body);
  }
}

TEST(RelayKeptConnection, RepeatsAGetOnceOnly) {
  KeptConnectionServer cloud({{Step::answer, Step::hang_up}, {Step::hang_up}});
  CloudRelay relay(config_for(cloud.base_url()));
  ASSERT_EQ(relay.forward(page_request("GET", "/api/v1/auth/me")).status, 200);
  expect_offline(relay.forward(page_request("GET", "/api/v1/vendor/products")));
  EXPECT_EQ(cloud.received().size(), 3u);
  EXPECT_EQ(cloud.connections(), 2);
}

} // namespace
} // namespace vesk::relay::testing
