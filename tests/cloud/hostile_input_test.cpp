// Hostile requests, per route family: each is refused with a 4xx and leaves the caller's session
// and the store's figures as they were.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// The fixture registers two stores, and every case is sent with the first store's token. The
// second store supplies ids that the first must not reach. Set-up stores the ids that the case
// table later splices into paths and bodies. The figures of both stores are read once before the
// table runs and once after it, so the cases share one state and a change made by one of them
// shows in the final comparison.
class HostileInputTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    other = register_store("other@shop.test", "Other");
    product = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 5}});
    // The id is converted straight from the answer. If the customer was not created the value is
    // null, the conversion throws, and the test stops here instead of running with id 0.
    customer =
        call("POST", "/v1/vendor/customers", {{"name", "Asha"}}, shop.token).body["customer"]["id"];
    theirs = call("POST", "/v1/vendor/customers", {{"name", "Theirs"}}, other.token)
                 .body["customer"]["id"];
    their_product = add_product(other, {{"name", "Their tea"}, {"price", 1}});
  }
  // Six answers in a fixed order, compared by position. The first is the session's own account, so
  // a case that ended the session would show as well as one that moved a figure. The last reads
  // the other store's products with its own token, which catches an edit that crossed from one
  // store to the other.
  json figures() {
    return {call("GET", "/v1/auth/me", nullptr, shop.token).body,
            call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"],
            call("GET", "/v1/vendor/products", nullptr, shop.token).body["products"],
            call("GET", "/v1/vendor/customers", nullptr, shop.token).body["customers"],
            call("GET", "/v1/vendor/transactions", nullptr, shop.token).body["transactions"],
            call("GET", "/v1/vendor/products", nullptr, other.token).body["products"]};
  }
  StoreAccount shop, other;
  int64_t product = 0, customer = 0, theirs = 0, their_product = 0;
};

// Builds valid JSON of a chosen depth: nested(3) is [[[1]]], and nested(5000) is 10001 characters.
// The brackets balance, so a refusal cannot be put down to broken syntax.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST_F(HostileInputTest, EveryCaseIsRefusedAndChangesNothing) {
  const std::string p = std::to_string(product), c = std::to_string(customer),
                    tc = std::to_string(theirs), tp = std::to_string(their_product);
  // 2,097,152 characters, built once and shared by the customer name and the receipt footer cases.
  const std::string huge_text(2 * 1024 * 1024, 'x');
  // A well-formed sale line of product, quantity and price. The sales cases that reuse it are
  // wrong somewhere else, so the refusal is about that other field.
  json line = json::array({json::array({product, 1, 10})});
  // The body is text and not a json value, so that deeply nested input goes out as written. Family
  // and name only label a failure.
  struct Case {
    const char *family, *name, *method;
    std::string path;
    std::string raw; // sent as it is
  };
  // The JSON library writes a non-finite number as null, so NaN and Infinity can reach the service
  // only as text, which is how the table gives them. 1e300 is finite and goes out as a number.
  auto body = [](const json &j) { return j.dump(); };
  // Numbers are chosen around the range of a double, which ends near 1.8e308. 1e307 fits, yet a
  // hundred times it, as in a change to minor units, does not; 1e400 as text does not fit at all.
  const Case cases[] = {
      {"session", "nested login", "POST", "/v1/auth/login", "{\"email\":" + nested(200) + "}"},
      {"session", "password as a number", "POST", "/v1/auth/login",
       body({{"email", "owner@shop.test"}, {"password", 123456}})},
      {"session", "pin of the wrong type", "POST", "/v1/auth/verify-pin",
       body({{"pin", json::array({1, 2})}, {"store_id", shop.store_id}})},
      {"session", "store id as huge number", "POST", "/v1/auth/verify-pin",
       body({{"pin", "1234"}, {"store_id", 1e300}})},
      {"catalogue", "price as huge number", "POST", "/v1/vendor/products",
       body({{"name", "x"}, {"price", 1e300}})},
      {"catalogue", "price as huge text", "POST", "/v1/vendor/products",
       body({{"name", "x"}, {"price", "1e400"}})},
      {"catalogue", "price NaN as text", "PUT", "/v1/vendor/products/" + p,
       body({{"price", "NaN"}})},
      {"catalogue", "negative stock", "PATCH", "/v1/vendor/products/" + p + "/stock",
       body({{"stock", -3}})},
      {"catalogue", "stock Infinity", "PATCH", "/v1/vendor/products/" + p + "/stock",
       body({{"stock", "Infinity"}})},
      {"catalogue", "name of the wrong type", "POST", "/v1/vendor/categories",
       body({{"name", json::object()}})},
      {"catalogue", "another store's product", "PUT", "/v1/vendor/products/" + tp,
       body({{"name", "Mine"}})},
      {"catalogue", "deep nesting", "POST", "/v1/vendor/brands", "{\"name\":" + nested(5000) + "}"},
      {"customers", "2 MB name", "POST", "/v1/vendor/customers", body({{"name", huge_text}})},
      {"customers", "negative collection", "POST", "/v1/vendor/customers/" + c + "/collect-due",
       body({{"amount", -50}})},
      {"customers", "collection of 1e307", "POST", "/v1/vendor/customers/" + c + "/collect-due",
       body({{"amount", 1e307}})},
      {"customers", "another store's customer", "POST",
       "/v1/vendor/customers/" + tc + "/collect-due", body({{"amount", 5}})},
      {"sales", "amount 1e307", "POST", "/v1/vendor/pos/checkout",
       body(sale("INV-1", 1e307, line))},
      {"sales", "amount Infinity as text", "POST", "/v1/vendor/pos/checkout",
       body(sale("INV-2", 10, line, {{"amount", "Infinity"}, {"paid", "Infinity"}}))},
      {"sales", "negative amounts", "POST", "/v1/vendor/pos/checkout",
       body(sale("INV-3", -10, json::array({json::array({product, 1, -10})})))},
      {"sales", "items of the wrong type", "POST", "/v1/vendor/pos/checkout",
       body(sale("INV-4", 10, line, {{"items", "all of them"}}))},
      {"sales", "another store's customer", "POST", "/v1/vendor/pos/checkout",
       body(sale("INV-5", 10, line, {{"customer_id", theirs}}))},
      {"sales", "upload not a list", "POST", "/v1/vendor/pos/sync-offline",
       body({{"orders", "x"}})},
      {"sales", "upload nested", "POST", "/v1/vendor/pos/sync-offline",
       "{\"orders\":" + nested(70) + "}"},
      {"cash", "amount 1e307", "POST", "/v1/vendor/transactions",
       body({{"type", "in"}, {"amount", 1e307}, {"reason", "x"}})},
      {"cash", "amount NaN text", "POST", "/v1/vendor/transactions",
       body({{"type", "in"}, {"amount", "NaN"}, {"reason", "x"}})},
      {"cash", "negative", "POST", "/v1/vendor/transactions",
       body({{"type", "out"}, {"amount", -1000}, {"reason", "x"}})},
      {"settings", "vat as huge number", "PUT", "/v1/vendor/settings",
       body({{"vat_percent", 1e300}})},
      {"settings", "thermal settings of the wrong type", "PUT", "/v1/vendor/settings",
       body({{"thermal_settings", "wide"}})},
      {"settings", "2 MB footer", "PUT", "/v1/vendor/settings",
       body({{"receipt_footer", huge_text}})},
      {"settings", "upi payload amount 1e307", "GET",
       "/v1/vendor/settings/upi-payload?amount=1e307", ""},
      {"staff", "another store's staff", "DELETE",
       "/v1/vendor/staffs/" + std::to_string(other.user_id), ""},
      {"terminals", "device id of the wrong type", "POST", "/v1/vendor/terminals",
       body({{"device_id", json::array({"a"})}})},
  };
  // Must be read after set-up and before the first case, or the comparison at the end would miss a
  // change.
  json before = figures();
  for (const Case &x : cases) {
    SCOPED_TRACE(std::string(x.family) + ": " + x.name);
    Reply r = send_raw(x.method, x.path, x.raw, shop.token);
    // The range shuts out success and server errors alike. These checks do not stop the loop, so
    // one run reports every failing case, with at most 300 characters of each answer.
    EXPECT_GE(r.status, 400) << r.raw.substr(0, 300);
    EXPECT_LT(r.status, 500) << r.raw.substr(0, 300);
    EXPECT_EQ(r.body.value("status", ""), "error");
  }
  // Compared once for the whole table: a difference shows that some case got through, but not
  // which one.
  EXPECT_EQ(figures(), before);
}

} // namespace
} // namespace vesk::cloud::testing
