// A store's token sees and changes only that store's records.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

TEST_F(CloudTest, StoresNeverSeeOrTouchEachOthersRecords) {
  StoreAccount a = register_store("a@shop.test", "Shop A");
  StoreAccount b = register_store("b@shop.test", "Shop B");
  int64_t product = add_product(a, {{"name", "A's tea"}, {"price", 10}, {"stock", 5}});
  int64_t customer =
      call("POST", "/v1/vendor/customers", {{"name", "A's customer"}, {"phone", "1"}}, a.token)
          .body["customer"]["id"];
  int64_t category = call("POST", "/v1/vendor/categories", {{"name", "A's shelf"}}, a.token)
                         .body["category"]["id"];
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout",
                 sale("INV-000A-000001", 10, json::array({json::array({product, 1, 10})})), a.token)
                .status,
            200);

  // B's lists are empty.
  for (const char *path :
       {"/v1/vendor/products", "/v1/vendor/customers", "/v1/vendor/categories"}) {
    Reply r = call("GET", path, nullptr, b.token);
    ASSERT_EQ(r.status, 200);
    for (auto &[key, value] : r.body.items()) {
      if (value.is_array()) {
        EXPECT_TRUE(value.empty()) << path;
      }
    }
  }
  EXPECT_EQ(call("GET", "/v1/vendor/orders", nullptr, b.token).body["orders"]["total"], 0);

  // B cannot read, change or delete A's records by id.
  std::string p = std::to_string(product), c = std::to_string(customer),
              k = std::to_string(category);
  struct Case {
    const char *method;
    std::string path;
    json body;
  };
  const Case cases[] = {
      {"GET", "/v1/vendor/products/" + p, nullptr},
      {"PUT", "/v1/vendor/products/" + p, {{"name", "Taken"}, {"price", 1}}},
      {"PATCH", "/v1/vendor/products/" + p + "/stock", {{"stock", 0}}},
      {"DELETE", "/v1/vendor/products/" + p, nullptr},
      {"PUT", "/v1/vendor/customers/" + c, {{"name", "Taken"}}},
      {"DELETE", "/v1/vendor/customers/" + c, nullptr},
      {"POST", "/v1/vendor/customers/" + c + "/collect-due", {{"amount", 5}}},
      {"GET", "/v1/vendor/customers/" + c + "/ledger", nullptr},
      {"GET", "/v1/vendor/customers/" + c + "/whatsapp-reminder", nullptr},
      {"PUT", "/v1/vendor/categories/" + k, {{"name", "Taken"}}},
      {"DELETE", "/v1/vendor/categories/" + k, nullptr},
  };
  for (const Case &x : cases) {
    SCOPED_TRACE(x.method + (" " + x.path));
    EXPECT_EQ(call(x.method, x.path, x.body, b.token).status, 404);
  }
  // B cannot file its products under A's category, nor sell A's stock away.
  EXPECT_EQ(call("POST", "/v1/vendor/products",
                 {{"name", "x"}, {"price", 1}, {"category_id", category}}, b.token)
                .status,
            422);
  call("POST", "/v1/vendor/pos/checkout",
       sale("INV-000B-000001", 10, json::array({json::array({product, 3, 10})})), b.token);

  Reply mine = call("GET", "/v1/vendor/products/" + p, nullptr, a.token);
  EXPECT_EQ(mine.body["product"]["name"], "A's tea");
  EXPECT_EQ(mine.body["product"]["stock"], 4);
  EXPECT_EQ(call("GET", "/v1/vendor/customers", nullptr, a.token).body["customers"].size(), 1u);
  EXPECT_EQ(call("GET", "/v1/vendor/categories", nullptr, a.token).body["categories"][0]["name"],
            "A's shelf");
}

} // namespace
} // namespace vesk::cloud::testing
