// A store's token sees and changes only that store's records.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Store A gets one record of each kind, store B then tries to list, change and use them, and at
// the end A's records are checked for damage.
TEST_F(CloudTest, StoresNeverSeeOrTouchEachOthersRecords) {
  StoreAccount a = register_store("a@shop.test", "Shop A");
  StoreAccount b = register_store("b@shop.test", "Shop B");
  int64_t product = add_product(a, {{"name", "A's tea"}, {"price", 10}, {"stock", 5}});
  int64_t customer =
      call("POST", "/v1/vendor/customers", {{"name", "A's customer"}, {"phone", "1"}}, a.token)
          .body["customer"]["id"];
  int64_t category = call("POST", "/v1/vendor/categories", {{"name", "A's shelf"}}, a.token)
                         .body["category"]["id"];
  int64_t brand =
      call("POST", "/v1/vendor/brands", {{"name", "A's brand"}}, a.token).body["brand"]["id"];
  int64_t staff =
      call("POST", "/v1/vendor/staffs",
           {{"name", "A's cashier"}, {"email", "cashier@a.test"}, {"password", "pass-123"}},
           a.token)
          .body["staff"]["id"];
  // This 40 and the sale of 10 below make up the balance of 50 expected for A at the end.
  ASSERT_EQ(call("POST", "/v1/vendor/transactions",
                 {{"type", "in"}, {"amount", 40}, {"reason", "A's float"}}, a.token)
                .status,
            201);
  // Sells one of the five in stock, leaving 4 as the figure that B's attempts must not change.
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout",
                 sale("INV-000A-000001", 10, json::array({json::array({product, 1, 10})})), a.token)
                .status,
            200);

  // B's lists are empty.
  for (const char *path : {"/v1/vendor/products", "/v1/vendor/customers", "/v1/vendor/categories",
                           "/v1/vendor/brands"}) {
    Reply r = call("GET", path, nullptr, b.token);
    ASSERT_EQ(r.status, 200);
    // Each reply names its list differently, so every array in it is checked without knowing the
    // key.
    for (auto &[key, value] : r.body.items()) {
      if (value.is_array()) {
        EXPECT_TRUE(value.empty()) << path;
      }
    }
  }
  // Orders and transactions come as an object with a total, which the array check above would pass
  // over, so they are checked by count.
  EXPECT_EQ(call("GET", "/v1/vendor/orders", nullptr, b.token).body["orders"]["total"], 0);
  json b_cash = call("GET", "/v1/vendor/transactions", nullptr, b.token).body;
  EXPECT_EQ(b_cash["transactions"]["total"], 0);
  EXPECT_EQ(b_cash["summary"]["current_balance"], 0);
  // The one entry is B's own owner.
  EXPECT_EQ(call("GET", "/v1/vendor/staffs", nullptr, b.token).body["staffs"].size(), 1u);

  // B cannot read, change or delete A's records by id.
  std::string p = std::to_string(product), c = std::to_string(customer),
              k = std::to_string(category), br = std::to_string(brand), s = std::to_string(staff);
  // A request that B sends with the id of one of A's records.
  struct Case {
    const char *method;
    std::string path;
    json body;
  };
  // Each expects 404, the same answer as for an id that no longer exists, so B cannot learn from
  // it that the record is there.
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
      {"PUT", "/v1/vendor/brands/" + br, {{"name", "Taken"}}},
      {"DELETE", "/v1/vendor/brands/" + br, nullptr},
      {"DELETE", "/v1/vendor/staffs/" + s, nullptr},
  };
  for (const Case &x : cases) {
    // Names the request in a failure message. The inner parentheses make a string first, since two
    // character pointers cannot be added.
    SCOPED_TRACE(x.method + (" " + x.path));
    EXPECT_EQ(call(x.method, x.path, x.body, b.token).status, 404);
  }
  // B cannot file its products under A's category, nor sell A's stock away.
  EXPECT_EQ(call("POST", "/v1/vendor/products",
                 {{"name", "x"}, {"price", 1}, {"category_id", category}}, b.token)
                .status,
            422);
  // The reply is not checked here; the effect is. Had these 3 been taken from A's stock, the final
  // count would be 1 and not 4.
  call("POST", "/v1/vendor/pos/checkout",
       sale("INV-000B-000001", 30, json::array({json::array({product, 3, 10})})), b.token);
  // Nor put a sale, in either path, on A's customer's account.
  json on_credit = {{"paid", 0}, {"due", 10}, {"customer_id", customer}};
  Reply credit = call(
      "POST", "/v1/vendor/pos/checkout",
      sale("INV-000B-000002", 10, json::array({json::array({"0", 1, 10})}), on_credit), b.token);
  EXPECT_EQ(credit.status, 422);
  EXPECT_TRUE(credit.body["errors"].contains("customer_id"));
  Reply upload =
      call("POST", "/v1/vendor/pos/sync-offline",
           {{"orders", json::array({sale("INV-000B-000003", 10,
                                         json::array({json::array({"0", 1, 10})}), on_credit)})}},
           b.token);
  // The upload reports a refused order in its failed list, so that is where the foreign customer
  // shows up.
  EXPECT_EQ(upload.body["failed"].size(), 1u);

  Reply mine = call("GET", "/v1/vendor/products/" + p, nullptr, a.token);
  EXPECT_EQ(mine.body["product"]["name"], "A's tea");
  // Five less A's own sale of one; neither B's stock change to 0 nor its checkout had an effect.
  EXPECT_EQ(mine.body["product"]["stock"], 4);
  EXPECT_EQ(call("GET", "/v1/vendor/customers", nullptr, a.token).body["customers"].size(), 1u);
  EXPECT_EQ(call("GET", "/v1/vendor/categories", nullptr, a.token).body["categories"][0]["name"],
            "A's shelf");
  EXPECT_EQ(call("GET", "/v1/vendor/brands", nullptr, a.token).body["brands"][0]["name"],
            "A's brand");
  // The owner and the cashier, whom B tried to delete.
  EXPECT_EQ(call("GET", "/v1/vendor/staffs", nullptr, a.token).body["staffs"].size(), 2u);
  json a_customer = call("GET", "/v1/vendor/customers", nullptr, a.token).body["customers"][0];
  // Still zero: neither of B's credit sales reached this customer's account.
  EXPECT_EQ(a_customer["total_due"], 0);
  json a_cash = call("GET", "/v1/vendor/transactions", nullptr, a.token).body;
  EXPECT_EQ(a_cash["summary"]["current_balance"], 50);
  // Both of A's entries were made with the owner's token, so the second row names the owner
  // whichever entry it is.
  EXPECT_EQ(a_cash["transactions"]["data"][1]["user"]["name"], "Owner of Shop A");
}

// An administrator removes only the store's own staff, never themself; a removed staff member's
// token stops working at once.
TEST_F(CloudTest, StaffRemoval) {
  StoreAccount a = register_store("a@shop.test", "Shop A");
  StoreAccount b = register_store("b@shop.test", "Shop B");
  // The declared return type turns the JSON value into an integer; without it the lambda would
  // return JSON.
  auto add_staff = [&](const StoreAccount &store, const std::string &email) -> int64_t {
    return call("POST", "/v1/vendor/staffs",
                {{"name", "Cashier"}, {"email", email}, {"password", "pass-123"}}, store.token)
        .body["staff"]["id"];
  };
  int64_t mine = add_staff(a, "mine@a.test"), theirs = add_staff(b, "theirs@b.test");
  // Signed in before any removal, because the token must be valid for the third case and is tested
  // again after its owner is gone.
  std::string mine_token =
      call("POST", "/v1/auth/login", {{"email", "mine@a.test"}, {"password", "pass-123"}})
          .body["token"];
  auto remove = [&](int64_t id, const std::string &token) {
    return call("DELETE", "/v1/vendor/staffs/" + std::to_string(id), nullptr, token).status;
  };
  struct Case {
    const char *name;
    int64_t id;
    std::string token;
    long status;
  };
  // The order matters, as the cases share the same staff. The cashier's attempt must come before
  // the cashier is removed, or it would get 401 instead of 403, and the last case gets 404 only
  // because the one before it succeeded.
  const Case cases[] = {{"another store's staff", theirs, a.token, 404},
                        {"oneself", a.user_id, a.token, 422},
                        {"a cashier removing the owner", a.user_id, mine_token, 403},
                        {"the store's own staff", mine, a.token, 200},
                        {"the same again", mine, a.token, 404}};
  for (const Case &c : cases)
    EXPECT_EQ(remove(c.id, c.token), c.status) << c.name;
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, mine_token).status, 401);
  // B still has its owner and its cashier, so the refused first case removed nobody.
  EXPECT_EQ(call("GET", "/v1/vendor/staffs", nullptr, b.token).body["staffs"].size(), 2u);
}

} // namespace
} // namespace vesk::cloud::testing
