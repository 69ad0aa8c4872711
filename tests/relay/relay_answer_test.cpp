// What the page receives when the cloud answered: status, body, content type, redirects.
#include "relay_fixture.h"
#include "scripted_server.h"
#include "test_certificates.h"

namespace vesk::relay::testing {
namespace {

constexpr const char *kJsonType = "application/json; charset=utf-8";

TEST_F(RelayTest, PassesEveryCloudStatusOnWithItsBodyAndNoStore) {
  for (int status : {200, 201, 400, 401, 403, 404, 409, 422, 429, 500, 502, 503}) {
    SCOPED_TRACE(status);
    auto response = send(page_request("POST", "/api/status/" + std::to_string(status),
                                      {{"Content-Type", "application/json"}}, "{}"));
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, kValidationBody) << "the cloud's own body, also for its 503";
    EXPECT_EQ(response.content_type, "application/json");
    EXPECT_EQ(response.cache_control, "no-store");
  }
}

TEST_F(RelayTest, AnswerWithoutContentTypeGetsTheJsonDefault) {
  auto response = send(page_request("GET", "/api/no-content-type"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, kJsonType);
  EXPECT_EQ(response.body, R"({"status":"success"})");
}

TEST_F(RelayTest, DecodesGzipAnswers) {
  auto response = send(page_request("GET", "/api/gzip"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, kGzipPayload);
}

TEST(RelayContentType, ValueThatCannotBeCarriedAsAHeaderIsReplacedByTheDefault) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text/csv; charset=utf-8", "text/csv; charset=utf-8"},
      {"application/json;\tcharset=utf-8", "application/json;\tcharset=utf-8"},
      {"text/plain; name=caf\xc3\xa9", kJsonType},
      {"text/plain; x=\x01", kJsonType},
      {"text/plain; x=\x7f", kJsonType},
      {"", kJsonType},
  };
  for (const auto &[sent, expected] : cases) {
    SCOPED_TRACE(sent);
    ScriptedServer cloud("HTTP/1.1 200 OK\r\nContent-Type: " + sent +
                         "\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    auto response = relay(config_for(cloud.base_url()), page_request("GET", "/api/v1/export"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, expected);
    EXPECT_EQ(response.body, "{}");
  }
}

TEST_F(RelayTest, FollowsFiveRedirectsAndPassesTheSixthOn) {
  auto followed = send(page_request("GET", "/api/redirect/5"));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(cloud.received().size(), 6u);
  EXPECT_EQ(cloud.received().back().target, "/api/redirect/0?code=302");

  auto passed_on = send(page_request("GET", "/api/redirect/6"));
  EXPECT_EQ(passed_on.status, 302);
  EXPECT_EQ(passed_on.body, "hop 1");
  EXPECT_EQ(passed_on.content_type, "text/plain");
  EXPECT_EQ(passed_on.cache_control, "no-store");
  EXPECT_EQ(cloud.received().size(), 6u + 6u) << "the sixth redirect must not be followed";
}

TEST_F(RelayTest, RedirectsKeepOrDropMethodAndBodyAsBrowsersDo) {
  struct Case {
    std::string method;
    int code;
    std::string final_method;
    bool keeps_body; // the body and its Content-Type reach the redirect target
  };
  const std::vector<Case> cases = {
      {"POST", 301, "GET", false}, {"POST", 302, "GET", false},     {"POST", 303, "GET", false},
      {"POST", 307, "POST", true}, {"POST", 308, "POST", true},     {"PUT", 302, "PUT", true},
      {"PUT", 303, "GET", false},  {"DELETE", 307, "DELETE", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method + " " + std::to_string(c.code));
    send(page_request(c.method, "/api/redirect/1?code=" + std::to_string(c.code),
                      {{"Content-Type", "application/json"}}, "{\"n\":1}"));
    const auto last = cloud.received().back();
    EXPECT_EQ(last.method, c.final_method);
    EXPECT_EQ(last.body, c.keeps_body ? "{\"n\":1}" : "");
    EXPECT_EQ(last.values("Content-Type").empty(), !c.keeps_body);
  }
}

TEST_F(RelayTest, AuthorizationFollowsRedirectsOnlyWithinTheSameOrigin) {
  TestCloud other;
  const Headers headers = {{"Authorization", "Bearer token"}, {"Accept", "application/json"}};

  send(page_request("GET", "/api/redirect/1", headers));
  EXPECT_EQ(cloud.received().back().values("Authorization"),
            std::vector<std::string>{"Bearer token"});

  auto response = send(page_request(
      "GET", "/api/redirect-to?location=" + other.base_url() + "/v1/elsewhere", headers));
  EXPECT_EQ(response.status, 200);
  ASSERT_EQ(other.received().size(), 1u);
  EXPECT_TRUE(other.received().front().values("Authorization").empty());
  EXPECT_EQ(other.received().front().values("Accept"),
            std::vector<std::string>{"application/json"});
}

// A redirect is followed only to an address the relay may reach itself, and never from https to
// plain http: a cloud must not steer the relay to a plain-HTTP service on this machine.
TEST(RelayRedirect, IsFollowedOnlyToAReachableAddressWithoutLeavingHttps) {
  const auto &certificates = test_certificates();
  TestCloud tls_cloud(certificates.server);
  TestCloud plain_cloud;
  TestCloud local_service; // plain HTTP on loopback, as a printer bridge or a database UI would be
  const std::string local = std::to_string(local_service.port());
  struct Case {
    const TestCloud &from;
    std::string location;
    bool followed;
  };
  const std::vector<Case> cases = {
      {plain_cloud, local_service.base_url() + "/v1/x", true},
      {plain_cloud, "http://cloud.example.com/api", false},
      {plain_cloud, "ftp://127.0.0.1/x", false},
      {plain_cloud, "file:///etc/passwd", false},
      {tls_cloud, tls_cloud.base_url() + "/v1/x", true},
      {tls_cloud, local_service.base_url() + "/v1/x", false},
      {tls_cloud, "http://localhost:" + local + "/api/v1/x", false},
      {tls_cloud, "HTTP://127.0.0.1:" + local + "/api/v1/x", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.from.base_url() + " to " + c.location);
    RelayConfig config = config_for(c.from.base_url());
    config.ca_file = certificates.ca_file;
    auto response = relay(config, page_request("GET", "/api/redirect-to?location=" + c.location));
    EXPECT_EQ(response.status, c.followed ? 200 : 302);
    if (!c.followed) {
      EXPECT_EQ(response.body, "moved");
    }
  }
  EXPECT_EQ(local_service.received().size(), 1u) << "only the plain cloud may send the relay there";
}

TEST(RelayBrokenAnswer, CloudClosingMidBodyPassesOnWhatWasRead) {
  ScriptedServer cloud("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                       "Content-Length: 100\r\n\r\n{\"products\":[");
  auto response =
      relay(config_for(cloud.base_url()), page_request("GET", "/api/v1/vendor/products"));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"products\":[");
  EXPECT_EQ(response.cache_control, "no-store");
}

TEST_F(RelayTest, AnswerBodyOverTheLimitEndsTheCallOffline) {
  struct Case {
    std::string target;
    bool within_limit;
  };
  const std::vector<Case> cases = {
      {"/api/bytes/1000", true},    {"/api/chunked/1000", true},   {"/api/bytes/1001", false},
      {"/api/chunked/1001", false}, {"/api/chunked/50000", false},
  };
  RelayConfig config = config_for(cloud.base_url());
  config.max_answer_body = 1000;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.target);
    auto response = relay(config, page_request("GET", c.target));
    if (c.within_limit) {
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(response.body, std::string(1000, 'x'));
    } else {
      expect_offline(response);
    }
  }
}

TEST_F(RelayTest, RequestBodyOverTheLimitIsRefusedWith413BeforeAnythingIsSent) {
  RelayConfig config = config_for(cloud.base_url());
  config.max_request_body = 16;
  auto refused = relay(
      config, page_request("POST", "/api/v1/vendor/pos/sync-offline", {}, std::string(17, 'x')));
  EXPECT_EQ(refused.status, 413);
  EXPECT_TRUE(cloud.received().empty());

  auto accepted = relay(
      config, page_request("POST", "/api/v1/vendor/pos/sync-offline", {}, std::string(16, 'x')));
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(only_received().body, std::string(16, 'x'));
}

} // namespace
} // namespace vesk::relay::testing
