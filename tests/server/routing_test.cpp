// Routing over real sockets: which answer each method and target gets.
#include <gtest/gtest.h>

#include "embedded_assets.h"
#include "server_fixture.h"

namespace vesk::test {
namespace {

// The five kinds of answer a request can get; the test's switch holds the checks for each.
enum class Expect { start_page, not_found, relay, asset, preflight };

struct RouteCase {
  const char *method;
  const char *target;
  Expect expect;
};

// GoogleTest prints the parameter with this when a case fails, so the report shows "GET /login"
// and not raw bytes.
std::ostream &operator<<(std::ostream &out, const RouteCase &c) {
  return out << c.method << " " << c.target;
}

// The fixture is already a GoogleTest class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Routing : public ServerTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, AnswersWithTheRuleThatMatchesFirst) {
  const RouteCase &c = GetParam();
  HttpAnswer answer = http(port_, {.method = c.method, .target = c.target});
  // A HEAD answer carries the same status and headers as its GET but no body, so each branch that
  // expects text swaps it for an empty string.
  const bool head = std::string(c.method) == "HEAD";

  switch (c.expect) {
  case Expect::start_page:
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(answer.header("cache-control"), "no-cache");
    EXPECT_EQ(answer.body, head ? "" : std::string(server::start_page()));
    break;
  case Expect::not_found:
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.header("content-type"), "text/plain; charset=UTF-8");
    // A missing file must carry no caching rule, unlike the start page with its no-cache.
    EXPECT_EQ(answer.header("cache-control"), std::nullopt);
    EXPECT_EQ(answer.body, head ? "" : "Not Found");
    break;
  case Expect::relay:
    EXPECT_EQ(answer.status, 299);
    // The expected body repeats the target with its query, so a target altered on the way shows
    // here as well as in the recorded call.
    EXPECT_EQ(answer.body, head ? "" : std::string("relayed ") + c.target);
    ASSERT_EQ(relayed().size(), 1u);
    EXPECT_EQ(relayed()[0].method, c.method);
    EXPECT_EQ(relayed()[0].target, c.target);
    break;
  // The query plays no part in the lookup: "/sw.js?v=2" has its question mark at 6, leaving
  // "/sw.js". With no question mark, find gives npos and substr keeps the whole target.
  case Expect::asset: {
    const server::EmbeddedAsset *asset =
        server::find_asset(std::string(c.target).substr(0, std::string(c.target).find('?')));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-type"), asset->content_type);
    // Holds for HEAD too: the length is that of the full file although no body follows.
    EXPECT_EQ(answer.header("content-length"), std::to_string(asset->bytes.size()));
    EXPECT_EQ(answer.body, head ? "" : std::string(asset->bytes));
    break;
  }
  case Expect::preflight:
    EXPECT_EQ(answer.status, 204);
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
    EXPECT_EQ(answer.header("access-control-allow-methods"),
              "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    EXPECT_EQ(answer.header("access-control-allow-headers"), "Content-Type, Authorization, Accept");
    // An answer with status 204 has no body, so there is no type to declare.
    EXPECT_EQ(answer.header("content-type"), std::nullopt);
    EXPECT_EQ(answer.header("cache-control"), std::nullopt);
    break;
  }
  // Checks the other side of the relay rule: requests answered from memory or as a preflight must
  // not reach the relay as well.
  if (c.expect != Expect::relay) {
    EXPECT_TRUE(relayed().empty());
  }
  // Cross-origin permission belongs to the preflight alone, so it must be absent even from relayed
  // answers.
  if (c.expect != Expect::preflight) {
    EXPECT_EQ(answer.header("access-control-allow-origin"), std::nullopt);
  }
}

// Rows at the edges fix how the rules match. "/api" counts alone, before a slash or before a
// query, but "/apix" does not. "/build" lacks the slash of its prefix and gets the start page,
// while "/build/" is a missing file. Case matters, so "/Api/v1/x" is not relayed. OPTIONS is
// decided before the path, so "/api" then gives a preflight.
INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(
        // The single-page application's routes and anything unknown outside the two prefixes.
        RouteCase{"GET", "/login", Expect::start_page}, RouteCase{"GET", "/", Expect::start_page},
        RouteCase{"GET", "/store/pos?x=1", Expect::start_page},
        RouteCase{"GET", "/offline-shell", Expect::start_page},
        RouteCase{"GET", "/nothing.png", Expect::start_page},
        RouteCase{"GET", "/apix", Expect::start_page},
        RouteCase{"GET", "/IMG/LOGO.PNG", Expect::start_page},
        RouteCase{"GET", "/build", Expect::start_page},
        RouteCase{"GET", "/Api/v1/x", Expect::start_page},
        RouteCase{"GET", "/%69mg/logo.png", Expect::start_page}, // never percent-decoded
        RouteCase{"POST", "/store/pos", Expect::start_page},
        RouteCase{"HEAD", "/login", Expect::start_page},
        // Missing files under the two file prefixes.
        RouteCase{"GET", "/img/nothing.png", Expect::not_found},
        RouteCase{"GET", "/build/assets/main-00000000.js", Expect::not_found},
        RouteCase{"GET", "/build/", Expect::not_found},
        RouteCase{"GET", "/img/logo.png/", Expect::not_found},
        RouteCase{"GET", "/img/%6Cogo.png", Expect::not_found},
        RouteCase{"DELETE", "/img/nothing.png", Expect::not_found},
        RouteCase{"HEAD", "/build/nothing.js", Expect::not_found},
        // The table, whatever the method and query.
        RouteCase{"GET", "/sw.js?v=2", Expect::asset},
        RouteCase{"GET", "/img/logo.png", Expect::asset},
        RouteCase{"GET", "/build/manifest.json", Expect::asset},
        RouteCase{"POST", "/manifest.json", Expect::asset},
        RouteCase{"DELETE", "/favicon.ico", Expect::asset},
        RouteCase{"HEAD", "/img/favicon.png", Expect::asset},
        // The API, raw target and query included, for every method but OPTIONS.
        RouteCase{"GET", "/api", Expect::relay}, RouteCase{"GET", "/api/", Expect::relay},
        RouteCase{"GET", "/api?probe=1", Expect::relay},
        RouteCase{"GET", "/api/v1/vendor/products?page=2&q=a%20b", Expect::relay},
        RouteCase{"POST", "/api/v1/vendor/pos/checkout", Expect::relay},
        RouteCase{"PATCH", "/api/v1/x", Expect::relay},
        RouteCase{"DELETE", "/api/v1/x/7", Expect::relay},
        RouteCase{"HEAD", "/api/v1/auth/me", Expect::relay},
        // Preflight, whatever the path.
        RouteCase{"OPTIONS", "/api/v1/vendor/products", Expect::preflight},
        RouteCase{"OPTIONS", "/api", Expect::preflight},
        RouteCase{"OPTIONS", "/login", Expect::preflight},
        RouteCase{"OPTIONS", "/img/nothing.png", Expect::preflight}));

} // namespace
} // namespace vesk::test

namespace vesk::test {
namespace {

// Uses the raw client, since the requests must share one connection and go out without waiting for
// answers.
class KeepAlive : public ServerTest {};

// Every kind of answer leaves the connection open for the next request (pipelined here).
TEST_F(KeepAlive, OneConnectionCarriesEveryKindOfAnswer) {
  // Content-Length: 2 tells the server where "{}" ends and the next GET begins. Only the last
  // request asks to close; without that the exchange would sit out its five seconds. That request
  // is a HEAD for a file, so its answer ends with the headers.
  const std::string raw =
      raw_exchange(port_,
                   "GET /login HTTP/1.1\r\nHost: x\r\n\r\n"
                   "OPTIONS /api/v1/x HTTP/1.1\r\nHost: x\r\n\r\n"
                   "POST /api/v1/x HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}"
                   "GET /img/nothing.png HTTP/1.1\r\nHost: x\r\n\r\n"
                   "HEAD /sw.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                   std::chrono::seconds(5));
  std::vector<std::string> statuses;
  // Finds each status line in the joined answers. "HTTP/1.1 " is 9 characters long, so the three
  // digits start at offset 9; the search then resumes one character on to find the next answer.
  for (size_t at = raw.find("HTTP/1.1 "); at != std::string::npos;
       at = raw.find("HTTP/1.1 ", at + 1))
    statuses.push_back(raw.substr(at + 9, 3));
  // Answers to pipelined requests must come back in request order, so the order is compared and
  // not just the set of codes.
  EXPECT_EQ(statuses, (std::vector<std::string>{"200", "204", "299", "404", "200"}));
  // Of the five requests only the POST belongs to the relay, and its body must not include bytes
  // of the request behind it.
  ASSERT_EQ(relayed().size(), 1u);
  EXPECT_EQ(relayed()[0].body, "{}");
}

} // namespace
} // namespace vesk::test
