// What reaches the cloud: target URL, method, headers and body.
#include <thread>

#include "relay_fixture.h"

namespace vesk::relay::testing {
namespace {

struct HeaderCase {
  std::string name;
  std::string value;
  bool forwarded;
};

TEST_F(RelayTest, ForwardsOnlyAcceptContentTypeAndAuthorizationWithNameAndValueAsReceived) {
  const std::vector<HeaderCase> cases = {
      {"Accept", "application/json, text/plain, */*", true},
      {"accept", "application/vnd.vesk+json", true},
      {"ACCEPT", "text/csv", true},
      {"Content-Type", "application/json", true},
      {"content-type", "application/json; charset=utf-8", true},
      {"CONTENT-TYPE", "text/plain", true},
      {"Authorization", "Bearer 12|aBcD==  trailing", true},
      {"authorization", "Bearer lower", true},
      {"AuThOrIzAtIoN", "Bearer mixed", true},
      {"Cookie", "session=secret-cookie", false},
      {"User-Agent", "page-user-agent/1.0", false},
      {"Origin", "http://page-origin.test", false},
      {"Host", "page-host.test:7890", false},
      {"Referer", "http://page-referer.test/store/pos", false},
      {"Accept-Language", "page-language", false},
      {"Accept-Encoding", "page-encoding", false},
      {"Authorization-Extra", "page-extra", false},
      {"X-Requested-With", "page-xhr", false},
      {"Proxy-Authorization", "Basic page-proxy", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = cloud.received().size();
    send(page_request("GET", "/api/v1/auth/me", {{c.name, c.value}}));
    const auto received = cloud.received();
    ASSERT_EQ(received.size(), before + 1);
    const Headers &headers = received.back().headers;
    const auto match = std::find_if(headers.begin(), headers.end(),
                                    [&](const auto &header) { return header.second == c.value; });
    if (c.forwarded) {
      ASSERT_NE(match, headers.end());
      EXPECT_EQ(match->first, c.name);
    } else {
      EXPECT_EQ(match, headers.end()) << "reached the cloud as " << match->first;
    }
  }
}

TEST_F(RelayTest, SendsNoHeaderOfItsOwnThatThePageDidNotAskFor) {
  send(page_request("POST", "/api/v1/vendor/pos/checkout", {}, std::string(2 << 20, 'x')));
  const auto received = only_received();
  EXPECT_TRUE(received.values("Content-Type").empty()) << "a form type was invented";
  EXPECT_TRUE(received.values("Expect").empty()) << "the cloud was made to wait for 100-continue";
  EXPECT_TRUE(received.values("Cookie").empty());
  EXPECT_EQ(received.body.size(), size_t{2} << 20);
}

TEST_F(RelayTest, UpperCasesTheMethodAndPassesNonStandardOnes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GET", "GET"},     {"get", "GET"},       {"Post", "POST"},     {"put", "PUT"},
      {"PATCH", "PATCH"}, {"patch", "PATCH"},   {"DELETE", "DELETE"}, {"head", "HEAD"},
      {"purge", "PURGE"}, {"X-Sync", "X-SYNC"}, {"TRACE", "TRACE"},
  };
  for (const auto &[incoming, expected] : cases) {
    SCOPED_TRACE(incoming);
    auto response = send(page_request(incoming, "/api/v1/vendor/orders"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(cloud.received().back().method, expected);
    if (expected == "HEAD") {
      EXPECT_EQ(response.body, "");
    }
  }
}

TEST_F(RelayTest, SendsTheBodyOnlyWhenNonEmptyAndTheMethodMayCarryOne) {
  const std::string binary("{\"a\":1}\0\xff\r\n", 11);
  struct Case {
    std::string method;
    std::string body;
    std::string expected_body;
    bool expect_length; // a Content-Length header reaches the cloud
  };
  const std::vector<Case> cases = {
      {"GET", "ignored", "", false},
      {"HEAD", "ignored", "", false},
      {"POST", "", "", true},
      {"POST", binary, binary, true},
      {"PUT", binary, binary, true},
      {"PATCH", "{\"qty\":2}", "{\"qty\":2}", true},
      {"DELETE", "", "", false},
      {"DELETE", "{\"why\":1}", "{\"why\":1}", true},
      {"X-SYNC", "batch", "batch", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method + " with " + std::to_string(c.body.size()) + " bytes");
    send(page_request(c.method, "/api/v1/vendor/products", {{"Content-Type", "application/json"}},
                      c.body));
    const auto received = cloud.received().back();
    EXPECT_EQ(received.body, c.expected_body);
    const auto length = received.values("Content-Length");
    EXPECT_EQ(!length.empty(), c.expect_length);
    if (!length.empty()) {
      EXPECT_EQ(length.front(), std::to_string(c.expected_body.size()));
    }
  }
}

TEST_F(RelayTest, AppendsTheTargetAfterApiToTheBaseUrlByteForByte) {
  const std::vector<std::string> targets = {
      "/api",
      "/api/",
      "/api?probe=1",
      "/api/v1/vendor/products?page=2",
      "/api/v1/vendor/products?search=a%20b%2Fc&q=%zz+1&&x=&page=2",
      "/api/v1/a/../b/./c//d",
      "/api/v1/customers/17/ledger?from=2026-01-01T00:00:00Z",
  };
  for (const auto &target : targets) {
    SCOPED_TRACE(target);
    auto response = send(page_request("GET", target));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(cloud.received().back().target, target);
  }
}

TEST_F(RelayTest, RefusesRequestsItCannotSendSafelyWithoutContactingTheCloud) {
  const std::vector<RelayRequest> cases = {
      page_request("GET", "/apix"),
      page_request("GET", "/api.evil.example/v1"),
      page_request("GET", "/api@evil.example/v1"),
      page_request("GET", "/login"),
      page_request("GET /api/x HTTP/1.1\r\nX:", "/api/v1/x"),
      page_request("", "/api/v1/x"),
      page_request("GET", "/api/v1/x", {{"Authorization", "Bearer a\r\nX-Injected: 1"}}),
      page_request("GET", "/api/v1/x\r\nX-Injected: 1"),
  };
  for (const auto &request : cases) {
    SCOPED_TRACE(request.method + " " + request.target);
    expect_offline(send(request));
  }
  EXPECT_TRUE(cloud.received().empty());
}

TEST_F(RelayTest, ParallelCallsEachGetTheirOwnAnswer) {
  constexpr int kThreads = 8, kCalls = 25;
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        const std::string target =
            "/api/v1/worker/" + std::to_string(t) + "?call=" + std::to_string(i);
        auto response = send(page_request("GET", target));
        if (response.status != 200 || response.body.find(target) == std::string::npos)
          ++mismatches;
      }
    });
  for (auto &thread : threads)
    thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(cloud.received().size(), size_t{kThreads * kCalls});
}

} // namespace
} // namespace vesk::relay::testing
