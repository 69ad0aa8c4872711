// Malformed requests answer with the error envelope and the right status; nothing a client sends
// changes what a statement does.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Sends broken, oversized and hostile requests and checks the status and error envelope that come
// back. One store is registered before each test, and its token carries requests past
// authentication, so that a refusal is due to the input. Tests use send_raw where the exact bytes,
// method or transfer form matter, and call where a JSON value will do. Several end with an
// ordinary request that must still succeed.
class BadInputTest : public CloudTest {
protected:
  // The base set-up has to come first, since registering a store relies on what it prepares.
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
  // All of these carry a valid token, so the 404s are about the path. An id that is no number, a
  // negative one and "1 OR 1=1" in encoded form get the same answer as an id that does not exist.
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
    Reply r = send_raw(c.method, c.path, c.raw, shop.token);
    EXPECT_EQ(r.status, c.status) << r.raw;
    // value() with a default turns a missing key into a failed expectation instead of an
    // exception.
    EXPECT_EQ(r.body.value("status", ""), "error");
    EXPECT_FALSE(r.body.value("message", "").empty());
  }
}

// Each route takes bodies up to its own limit, whether the length is declared or the body comes
// in chunks; a bad token is refused before a large body is read at all.
TEST_F(BadInputTest, BodiesOverTheRoutesLimitAre413) {
  // The wrapping adds 11 bytes to `size`, so 9 * 1024 gives a body of 9227 bytes, over the 8192 of
  // the sign-in limit.
  auto body_of = [](size_t size) { return "{\"name\":\"" + std::string(size, 'a') + "\"}"; };
  struct Case {
    const char *name, *path;
    size_t size;
    bool chunked;
    std::string token;
    long status;
  };
  // The 10 MB upload is under that route's 16 MiB, so its 401 comes from the token and not from
  // the size. The 400 KiB checkout would be too large for the product route but fits its own
  // limit, so it gets as far as validation and answers 422.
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
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).status, 200);
}

TEST_F(BadInputTest, DeeplyNestedBodiesAreRefusedWhileParsing) {
  // 65 brackets inside the object make 66 levels. 100000 is a depth at which a parser that
  // recurses without a limit could run out of stack.
  for (int depth : {65, 100000}) {
    SCOPED_TRACE(depth);
    std::string nested = "{\"name\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    Reply r = send_raw("POST", "/v1/vendor/customers", nested, shop.token);
    EXPECT_EQ(r.status, 400);
  }
  // 60 arrays inside the object make 61 levels, which is accepted. The four brackets in the name
  // are text and must not count as depth.
  std::string fine =
      "{\"name\":\"[[[[\",\"note\":" + std::string(60, '[') + std::string(60, ']') + "}";
  EXPECT_EQ(send_raw("POST", "/v1/vendor/customers", fine, shop.token).status, 201);
}

TEST_F(BadInputTest, MissingOrBadTokenIs401) {
  // No token, one of the wrong shape, and one with the length of a real token that was not issued.
  for (const std::string &token :
       {std::string(), std::string("not-a-token"), std::string(64, 'f')}) {
    Reply r = call("GET", "/v1/vendor/products", nullptr, token);
    EXPECT_EQ(r.status, 401) << token;
    EXPECT_EQ(r.body.value("status", ""), "error");
  }
}

TEST_F(BadInputTest, PreflightAllowsBrowserOrigins) {
  // Sent without a token, because browsers put no credentials on a preflight request.
  Reply r = send_raw("OPTIONS", "/v1/vendor/pos/checkout", "");
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.headers["access-control-allow-origin"], "*");
  EXPECT_NE(r.headers["access-control-allow-headers"].find("Authorization"), std::string::npos);
  // The real answer needs the header too, or the browser would withhold it from the page.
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
  // Taken as LIKE wildcards, "%" and "_" would each match both products. Taken literally, "%" is
  // found in "100% Cotton" alone and "_" nowhere.
  const Case cases[] = {
      {"' OR '1'='1", 0}, {"%", 1}, {"_", 0}, {"\\", 0}, {"tea\"; DROP TABLE products; --", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.search);
    std::string q = c.search;
    std::string encoded;
    // Encodes each byte, so "%" is sent as "%25". The unsigned type keeps bytes above 0x7F from
    // being sign-extended and printed with more than two digits; buf holds "%XX" and the
    // terminator.
    for (unsigned char ch : q) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      encoded += buf;
    }
    Reply r = call("GET", "/v1/vendor/products?search=" + encoded, nullptr, shop.token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["products"].size(), c.expected);
  }
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, shop.token).body["products"].size(), 2u);
}

TEST_F(BadInputTest, ValidationFailuresAre422WithErrorsByField) {
  Reply r = call("POST", "/v1/vendor/products", {{"name", ""}, {"price", "abc"}}, shop.token);
  EXPECT_EQ(r.status, 422);
  EXPECT_TRUE(r.body["errors"].contains("name"));
  EXPECT_TRUE(r.body["errors"].contains("price"));
  // Of the two failing fields, it is the name's first error that becomes the overall message.
  EXPECT_EQ(r.body["message"], r.body["errors"]["name"][0]);
}

} // namespace
} // namespace vesk::cloud::testing
