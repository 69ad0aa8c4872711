// Malformed requests answer with the error envelope and the right status; nothing a client sends
// changes what a statement does.
#include "cloud_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace vesk::cloud::testing {
namespace {

// SetUp registers one store before each test, so a request that carries shop.token gets past the
// sign-in check and is refused for its input alone. Tests that want a 401 pass some other token
// instead.
class BadInputTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  StoreAccount shop;
};

TEST_F(BadInputTest, MalformedRequestsAnswerTheEnvelope) {
  struct Case {
    const char *name, *method, *path, *raw;
    long status;
  };
  // Every row is sent with a valid token, so no 404 or 405 here can hide a 401. An id that is not
  // a plain positive number ("abc", "-1", "1%20OR%201=1") is expected to answer like a path that
  // does not exist, not as a validation failure.
  const Case cases[] = {
      {"invalid json", "POST", "/v1/vendor/products", "{\"name\": ", 400},
      {"json that is not an object", "POST", "/v1/vendor/products", "[1, 2]", 400},
      {"unknown path", "GET", "/v1/vendor/nothing-here", "", 404},
      {"outside the api root", "GET", "/v2/auth/me", "", 404},
      {"wrong method", "DELETE", "/v1/vendor/products", "", 405},
      {"id that is not a number", "PUT", "/v1/vendor/products/abc", "{\"name\":\"x\",\"price\":1}",
       404},
      {"negative id", "DELETE", "/v1/vendor/customers/-1", "", 404},
      {"id of nothing", "GET", "/v1/vendor/customers/987654/ledger", "", 404},
      {"injection in id", "DELETE", "/v1/vendor/products/1%20OR%201=1", "", 404},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // send_raw takes the body as text, which is the only way to send JSON that is cut short.
    Reply r = send_raw(c.method, c.path, c.raw, shop.token);
    EXPECT_EQ(r.status, c.status) << r.raw;
    // value() falls back to "" when the key is absent, so an envelope without a status or message
    // fails the check instead of throwing.
    EXPECT_EQ(r.body.value("status", ""), "error");
    EXPECT_FALSE(r.body.value("message", "").empty());
  }
}

// Each route takes bodies up to its own limit, whether the length is declared or the body comes
// in chunks; a bad token is refused before a large body is kept or parsed.
TEST_F(BadInputTest, BodiesOverTheRoutesLimitAre413) {
  // The result is valid JSON, so a refusal comes from its size and not its syntax. The wrapping
  // adds 11 bytes: 9 * 1024 letters make a body of 9227 bytes, against a limit of 8192.
  auto body_of = [](size_t size) { return "{\"name\":\"" + std::string(size, 'a') + "\"}"; };
  struct Case {
    const char *name, *path;
    size_t size;
    bool chunked;
    std::string token;
    long status;
  };
  // The last two rows guard the other side of the limits. 10 << 20 bytes fit under the upload
  // route's 16 MiB, so that 401 can only come from the token. 400 KiB fit under the checkout's 512
  // KiB, so that body must be parsed and then fail validation with 422, as it holds nothing but a
  // name.
  const Case cases[] = {
      {"sign-in over 8 KiB", "/v1/auth/login", 9 * 1024, false, "", 413},
      {"registration over 8 KiB, chunked", "/v1/auth/register-company", 9 * 1024, true, "", 413},
      {"product over 256 KiB", "/v1/vendor/products", 300 * 1024, false, shop.token, 413},
      {"product over 256 KiB, chunked", "/v1/vendor/products", 300 * 1024, true, shop.token, 413},
      {"checkout over 512 KiB", "/v1/vendor/pos/checkout", 600 * 1024, false, shop.token, 413},
      {"upload over 16 MiB", "/v1/vendor/pos/sync-offline", 17 << 20, false, shop.token, 413},
      {"10 MB with a bad token", "/v1/vendor/pos/sync-offline", 10 << 20, false, "bad", 401},
      {"checkout under its limit", "/v1/vendor/pos/checkout", 400 * 1024, false, shop.token, 422},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reply r = send_raw("POST", c.path, body_of(c.size), c.token, c.chunked);
    EXPECT_EQ(r.status, c.status) << r.raw.substr(0, 200);
    EXPECT_EQ(r.body.value("status", ""), "error");
  }
  // After all the refusals the server still answers and the owner's token still works.
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).status, 200);
}

// What a client gets that sends its headers, then (a moment later, as a slow link or a relay
// would) the whole body it declared, and only then reads; nothing when the connection failed
// while the body was sent, as a client that gives up on a send error (curl, a browser) would.
std::string answer_after_whole_body(uint16_t port, const std::string &head,
                                    const std::string &body) {
  // The test uses a bare socket because it must control when the head, the body and the read
  // happen.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // MSG_NOSIGNAL turns a send on a connection the server has closed into an error return; without
  // it SIGPIPE would end the test process. A partly sent head counts as a failure too.
  if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
    // The pause gives the server time to decide on the refusal from the head alone, before any of
    // the body arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    size_t sent = 0;
    // Each round offers at most 64 KiB and moves on by what send accepted, so 8 MiB take at least
    // 128 rounds. A failed send breaks out before the step is added, which leaves sent below
    // body.size().
    for (ssize_t n = 0; sent < body.size(); sent += static_cast<size_t>(n)) {
      n = send(fd, body.data() + sent, std::min<size_t>(64 * 1024, body.size() - sent),
               MSG_NOSIGNAL);
      if (n <= 0)
        break;
    }
    char buffer[4096];
    // An upload that broke off never enters this loop, so the answer stays empty. Otherwise it
    // reads until the server closes the connection, which is why the caller's head asks for
    // "Connection: close".
    for (ssize_t n; sent == body.size() && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return answer;
}

TEST_F(BadInputTest, ARefusedBodyIsReadToItsEndBeforeTheRefusal) {
  const std::string body(8 << 20, 'x');
  struct Case {
    const char *name, *token, *status_line;
  };
  // The token pointer stays valid through the loop because shop is not changed while the test
  // runs.
  const Case cases[] = {
      {"over the route's limit", shop.token.c_str(), "HTTP/1.1 413"},
      {"with a bad token", "bad", "HTTP/1.1 401"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string head =
        "POST /api/v1/vendor/customers HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Authorization: Bearer " +
        std::string(c.token) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n\r\n";
    // "HTTP/1.1 413" is exactly 12 characters. If the server closed early, the answer is empty and
    // the comparison fails without an exception.
    EXPECT_EQ(answer_after_whole_body(server_->port(), head, body).substr(0, 12), c.status_line);
  }
}

TEST_F(BadInputTest, DeeplyNestedBodiesAreRefusedWhileParsing) {
  // The arrays sit inside an object, so 65 of them make 66 levels. 100000 shows that the refusal
  // comes before the nesting can exhaust the stack of a parser that recurses.
  for (int depth : {65, 100000}) {
    SCOPED_TRACE(depth);
    std::string nested = "{\"name\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    Reply r = send_raw("POST", "/v1/vendor/customers", nested, shop.token);
    EXPECT_EQ(r.status, 400);
  }
  // 60 arrays inside the object make 61 levels, which must pass. The four brackets in the name are
  // text: a check that counted them would reach 65.
  std::string fine =
      "{\"name\":\"[[[[\",\"note\":" + std::string(60, '[') + std::string(60, ']') + "}";
  EXPECT_EQ(send_raw("POST", "/v1/vendor/customers", fine, shop.token).status, 201);
}

TEST_F(BadInputTest, MissingOrBadTokenIs401) {
  // An empty, a short and a 64-character token get the same refusal, so neither the length nor the
  // form of a token is enough.
  for (const std::string &token :
       {std::string(), std::string("not-a-token"), std::string(64, 'f')}) {
    Reply r = call("GET", "/v1/vendor/products", nullptr, token);
    EXPECT_EQ(r.status, 401) << token;
    EXPECT_EQ(r.body.value("status", ""), "error");
  }
}

TEST_F(BadInputTest, PreflightAllowsBrowserOrigins) {
  // Browsers send a preflight without the Authorization header, so it has to succeed with no
  // token.
  Reply r = send_raw("OPTIONS", "/v1/vendor/pos/checkout", "");
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.headers["access-control-allow-origin"], "*");
  EXPECT_NE(r.headers["access-control-allow-headers"].find("Authorization"), std::string::npos);
  // The real answer needs the header as well, or the browser withholds it from the page even after
  // a good preflight.
  Reply me = call("GET", "/v1/auth/me", nullptr, shop.token);
  EXPECT_EQ(me.headers["access-control-allow-origin"], "*");
}

TEST_F(BadInputTest, SearchTextIsMatchedLiterallyNeverAsSql) {
  add_product(shop, {{"name", "Tea"}, {"price", 10}});
  add_product(shop, {{"name", "100% Cotton"}, {"price", 99}});
  struct Case {
    const char *search;
    size_t expected;
  };
  // "%" finds only "100% Cotton"; as a wildcard it would find both products. "_" would also find
  // both as a wildcard, but neither name contains one. The last text begins like "Tea" yet finds
  // nothing, because the search text is matched as a whole.
  const Case cases[] = {
      {"' OR '1'='1", 0}, {"%", 1}, {"_", 0}, {"\\", 0}, {"tea\"; DROP TABLE products; --", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.search);
    std::string q = c.search;
    std::string encoded;
    // Every byte is escaped, so "%" travels as "%25" and reaches the search unchanged. The buffer
    // holds the percent sign, two hex digits and the terminator; unsigned char keeps bytes above
    // 0x7F to two digits.
    for (unsigned char ch : q) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      encoded += buf;
    }
    Reply r = call("GET", "/v1/vendor/products?search=" + encoded, nullptr, shop.token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["products"].size(), c.expected);
  }
  // Both products are still there after the DROP TABLE search.
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, shop.token).body["products"].size(), 2u);
}

TEST_F(BadInputTest, ValidationFailuresAre422WithErrorsByField) {
  // Both fields are wrong at once, to show that validation does not stop at the first bad one. The
  // message then repeats the first error of "name".
  Reply r = call("POST", "/v1/vendor/products", {{"name", ""}, {"price", "abc"}}, shop.token);
  EXPECT_EQ(r.status, 422);
  EXPECT_TRUE(r.body["errors"].contains("name"));
  EXPECT_TRUE(r.body["errors"].contains("price"));
  EXPECT_EQ(r.body["message"], r.body["errors"]["name"][0]);
}

} // namespace
} // namespace vesk::cloud::testing
