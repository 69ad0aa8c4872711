// Malformed requests answer with the error envelope and the right status; nothing a client sends
// changes what a statement does.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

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
    EXPECT_EQ(r.body.value("status", ""), "error");
    EXPECT_FALSE(r.body.value("message", "").empty());
  }
}

TEST_F(BadInputTest, BodyOverSixteenMebibytesIsRefused) {
  std::string big = "{\"name\":\"" + std::string(16 * 1024 * 1024 + 10, 'a') + "\"}";
  Reply r = send_raw("POST", "/v1/vendor/products", big, shop.token);
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.body.value("status", ""), "error");
}

TEST_F(BadInputTest, MissingOrBadTokenIs401) {
  for (const std::string &token :
       {std::string(), std::string("not-a-token"), std::string(64, 'f')}) {
    Reply r = call("GET", "/v1/vendor/products", nullptr, token);
    EXPECT_EQ(r.status, 401) << token;
    EXPECT_EQ(r.body.value("status", ""), "error");
  }
}

TEST_F(BadInputTest, PreflightAllowsBrowserOrigins) {
  Reply r = send_raw("OPTIONS", "/v1/vendor/pos/checkout", "");
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.headers["access-control-allow-origin"], "*");
  EXPECT_NE(r.headers["access-control-allow-headers"].find("Authorization"), std::string::npos);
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
  const Case cases[] = {
      {"' OR '1'='1", 0}, {"%", 1}, {"_", 0}, {"\\", 0}, {"tea\"; DROP TABLE products; --", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.search);
    std::string q = c.search;
    std::string encoded;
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
  EXPECT_EQ(r.body["message"], r.body["errors"]["name"][0]);
}

} // namespace
} // namespace vesk::cloud::testing
