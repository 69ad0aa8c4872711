// The relay behind the real loopback server: what a page sees over the socket.
#include <atomic>
#include <thread>

#include "http_client.h"
#include "relay_fixture.h"
#include "scripted_server.h"
#include "server.h"

namespace vesk::relay::testing {
namespace {

std::shared_ptr<server::LoopbackServer> serve_relaying_to(const RelayConfig &config) {
  server::ServerOptions options;
  options.port = 0;
  auto cloud_relay = std::make_shared<CloudRelay>(config);
  options.relay = [cloud_relay](const RelayRequest &request) {
    return cloud_relay->forward(request);
  };
  auto loopback = server::start_server(options);
  if (!loopback)
    ADD_FAILURE() << "the loopback server did not start";
  return loopback;
}

std::string url_of(const server::LoopbackServer &loopback, const std::string &target) {
  return "http://127.0.0.1:" + std::to_string(server::listening_port(loopback)) + target;
}

TEST(RelayBehindServer, EightHungCloudCallsLeaveTheStartPageAnswering) {
  ScriptedServer silent("", ScriptedServer::never);
  auto loopback = serve_relaying_to(config_for(silent.base_url()));
  ASSERT_TRUE(loopback);

  std::atomic<int> finished = 0;
  std::vector<HttpResult> relayed(8);
  std::vector<std::thread> pages;
  for (int i = 0; i < 8; ++i)
    pages.emplace_back([&, i] {
      relayed[i] =
          http_request(url_of(*loopback, "/api/v1/vendor/products?page=" + std::to_string(i)));
      ++finished;
    });
  // All eight workers now sit in a call the cloud holds until released below.
  EXPECT_TRUE(silent.wait_for_accepted(8));

  const HttpResult start_page = http_request(url_of(*loopback, "/login"));
  EXPECT_EQ(finished, 0) << "the start page must not wait for a relay worker";
  EXPECT_EQ(start_page.status, 200);
  EXPECT_EQ(start_page.header("Content-Type"), "text/html; charset=utf-8");

  silent.release(); // closes every held call without an answer
  for (auto &page : pages)
    page.join();
  for (const auto &result : relayed) {
    EXPECT_EQ(result.status, 503);
    EXPECT_EQ(result.body, offline_answer().body);
    EXPECT_FALSE(result.has_header("Cache-Control"));
  }
}

// The server reads at most 64 MiB of a request body: an announced length over it gets 413 at
// once, a chunked body that grows over it is cut off. Neither reaches the cloud.
TEST(RelayBehindServer, BodiesOver64MiBAreRefusedBeforeTheRelay) {
  constexpr size_t limit = size_t{64} << 20;
  struct Case {
    const char *name;
    const char *target;
    size_t size;
    bool chunked;
    long status; // 0: the connection is closed without an answer
  };
  const Case cases[] = {
      {"chunked, within the limit", "/api/v1/vendor/pos/sync-offline", 1 << 20, true, 200},
      {"announced, one byte over", "/api/v1/vendor/pos/sync-offline", limit + 1, false, 413},
      {"announced, to a file path", "/sw.js", limit + 1, false, 413},
      {"chunked, twice the limit", "/api/v1/vendor/pos/sync-offline", 2 * limit, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TestCloud cloud;
    auto loopback = serve_relaying_to(config_for(cloud.base_url()));
    ASSERT_TRUE(loopback);
    const UploadResult result = http_upload(url_of(*loopback, c.target), c.size, c.chunked);
    EXPECT_EQ(result.status, c.status);
    const auto received = cloud.received();
    if (c.status == 200) {
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received.front().body.size(), c.size);
    } else {
      EXPECT_TRUE(received.empty()) << "a refused body reached the cloud";
    }
    if (c.status == 0) {
      EXPECT_LT(result.sent, c.size) << "the server kept reading past the limit";
    }
  }
}

TEST(RelayBehindServer, PassesTheCloudAnswerWithOnlyItsTypeAndNoStore) {
  TestCloud cloud;
  auto loopback = serve_relaying_to(config_for(cloud.base_url()));
  ASSERT_TRUE(loopback);
  const std::string body(300 * 1024, 'b'); // large enough for a client to ask for 100-continue
  auto result = http_request(url_of(*loopback, "/api/status/422?x=%2F"), "POST",
                             {{"Expect", "100-continue"},
                              {"content-type", "application/json"},
                              {"Authorization", "Bearer t"},
                              {"Cookie", "s=1"}},
                             body);
  EXPECT_EQ(result.status, 422);
  EXPECT_EQ(result.body, kValidationBody);
  EXPECT_EQ(result.header("Content-Type"), "application/json");
  EXPECT_EQ(result.header("Cache-Control"), "no-store");

  ASSERT_EQ(cloud.received().size(), 1u);
  const auto received = cloud.received().front();
  EXPECT_EQ(received.target, "/api/status/422?x=%2F");
  EXPECT_EQ(received.body, body);
  EXPECT_EQ(received.values("content-type"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(received.values("Authorization"), std::vector<std::string>{"Bearer t"});
  EXPECT_TRUE(received.values("Cookie").empty());
  EXPECT_TRUE(received.values("Expect").empty());
}

// The relay asks the cloud for gzip and decodes it: the page gets the plain body, whatever it
// asked for itself, with a length that matches it and no encoding header.
TEST(RelayBehindServer, CompressedCloudAnswerReachesThePageDecoded) {
  TestCloud cloud;
  auto loopback = serve_relaying_to(config_for(cloud.base_url()));
  ASSERT_TRUE(loopback);
  for (const char *page_accepts : {"gzip, deflate, br", "identity"}) {
    SCOPED_TRACE(page_accepts);
    auto result =
        http_request(url_of(*loopback, "/api/gzip"), "GET", {{"Accept-Encoding", page_accepts}});
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, kGzipPayload);
    EXPECT_EQ(result.header("Content-Length"), std::to_string(std::string(kGzipPayload).size()));
    EXPECT_FALSE(result.has_header("Content-Encoding"));
    EXPECT_EQ(result.header("Content-Type"), "application/json");
  }
}

// Page requests arrive on new connections and are taken by whichever worker is free; the calls
// to the cloud still go over the connections the relay keeps.
TEST(RelayBehindServer, PageRequestsShareTheRelaysKeptConnections) {
  TestCloud cloud;
  auto loopback = serve_relaying_to(config_for(cloud.base_url()));
  ASSERT_TRUE(loopback);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(http_request(url_of(*loopback, "/api/v1/vendor/products")).status, 200);
  EXPECT_EQ(cloud.connections(), 1);

  std::vector<std::thread> pages;
  for (int i = 0; i < 8; ++i)
    pages.emplace_back([&] {
      for (int call = 0; call < 4; ++call)
        EXPECT_EQ(http_request(url_of(*loopback, "/api/v1/vendor/customers")).status, 200);
    });
  for (auto &page : pages)
    page.join();
  EXPECT_LE(cloud.connections(), 8);
  EXPECT_EQ(cloud.received().size(), 12u + 32u);
}

TEST(RelayBehindServer, UnreachableCloudGivesTheOfflineAnswer) {
  auto loopback =
      serve_relaying_to(config_for("http://127.0.0.1:" + std::to_string(closed_port()) + "/api"));
  ASSERT_TRUE(loopback);
  auto result = http_request(url_of(*loopback, "/api/v1/vendor/pos/checkout"), "POST", {}, "{}");
  EXPECT_EQ(result.status, 503);
  EXPECT_EQ(result.body, offline_answer().body);
  EXPECT_EQ(result.header("Content-Type"), "application/json; charset=utf-8");
}

} // namespace
} // namespace vesk::relay::testing
