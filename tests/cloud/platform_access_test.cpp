// Only the platform operator reaches the platform routes; blocking and suspending take effect on
// the next call.
#include "platform_fixture.h"

namespace vesk::cloud::testing {
namespace {

struct Route {
  const char *method;
  const char *path;
};

// Every platform route, with ids that exist in the walk below (a refusal must come before any
// lookup, so the ids' existence does not matter for the store's token).
const Route kPlatformRoutes[] = {
    {"GET", "/v1/superadmin/dashboard-stats"},
    {"GET", "/v1/superadmin/stores"},
    {"POST", "/v1/superadmin/stores"},
    {"POST", "/v1/superadmin/stores/bulk"},
    {"GET", "/v1/superadmin/stores/1"},
    {"PUT", "/v1/superadmin/stores/1"},
    {"DELETE", "/v1/superadmin/stores/1"},
    {"GET", "/v1/superadmin/users"},
    {"POST", "/v1/superadmin/users"},
    {"POST", "/v1/superadmin/users/bulk"},
    {"GET", "/v1/superadmin/users/1"},
    {"PUT", "/v1/superadmin/users/1"},
    {"DELETE", "/v1/superadmin/users/1"},
    {"GET", "/v1/superadmin/customers"},
    {"GET", "/v1/superadmin/customers/9876500001"},
    {"GET", "/v1/superadmin/products"},
    {"POST", "/v1/superadmin/products/bulk"},
    {"PUT", "/v1/superadmin/products/1"},
    {"PUT", "/v1/superadmin/products/1/status"},
    {"DELETE", "/v1/superadmin/products/1"},
    {"GET", "/v1/superadmin/orders"},
    {"DELETE", "/v1/superadmin/orders/1"},
    {"GET", "/v1/superadmin/payouts"},
    {"PUT", "/v1/superadmin/payouts/1/status"},
    {"GET", "/v1/superadmin/expenses"},
    {"POST", "/v1/superadmin/expenses"},
    {"DELETE", "/v1/superadmin/expenses/1"},
    {"GET", "/v1/superadmin/reports/business-summary"},
    {"GET", "/v1/superadmin/logs"},
    {"POST", "/v1/superadmin/logs/bulk"},
    {"DELETE", "/v1/superadmin/logs/clear"},
    {"DELETE", "/v1/superadmin/logs/1"},
    {"GET", "/v1/superadmin/settings"},
    {"POST", "/v1/superadmin/settings"},
    {"POST", "/v1/superadmin/settings/test-email"},
    {"GET", "/v1/superadmin/database/status"},
    {"POST", "/v1/superadmin/database/migrate"},
    {"POST", "/v1/superadmin/database/optimize"},
};

TEST_F(PlatformTest, EveryPlatformRouteRefusesStoreTokensAndAnonymousCalls) {
  StoreAccount shop = register_store("owner@shop.test");
  sell(shop, "INV-0001-01-000001", 25);
  json stores_before = get("/v1/superadmin/stores").body;
  for (const Route &route : kPlatformRoutes) {
    SCOPED_TRACE(std::string(route.method) + " " + route.path);
    // A body that would be accepted from the operator, so a refusal comes from the access rule.
    json body = {{"action", "delete"}, {"ids", {1}}, {"status", "Approved"}, {"name", "X"}};
    Reply as_store = call(route.method, route.path, body, shop.token);
    EXPECT_EQ(as_store.status, 403) << as_store.raw;
    EXPECT_EQ(as_store.body.value("status", ""), "error");
    EXPECT_EQ(call(route.method, route.path, body).status, 401);
    EXPECT_EQ(call(route.method, route.path, body, "not-a-token").status, 401);
  }
  // Nothing the store's token sent changed anything.
  EXPECT_EQ(get("/v1/superadmin/stores").body, stores_before);
  EXPECT_EQ(get("/v1/superadmin/orders").body["total"], 1);
  // The operator reaches each reading route.
  for (const Route &route : kPlatformRoutes) {
    bool listing = std::string(route.method) == "GET" &&
                   std::string(route.path).find("/1") == std::string::npos;
    if (listing) {
      EXPECT_EQ(get(route.path).status, 200) << route.path;
    }
  }
}

TEST_F(PlatformTest, AStoreUserRankedSuperAdminIsStillAStoreAccount) {
  StoreAccount shop = register_store("owner@shop.test");
  // Even a store account whose rank were changed behind the service's back stays out.
  db_->write([&](storage::Connection &c) {
    c.run("UPDATE users SET rank = 'Super Admin' WHERE id = ?", {shop.user_id});
  });
  EXPECT_EQ(call("GET", "/v1/superadmin/stores", nullptr, shop.token).status, 403);
}

TEST_F(PlatformTest, BlockingAStoreOrSuspendingAUserRefusesTheirNextCall) {
  StoreAccount shop = register_store("owner@shop.test", "Blocked Shop");
  StoreAccount other = register_store("other@shop.test", "Open Shop");
  ASSERT_EQ(call("GET", "/v1/vendor/products", nullptr, shop.token).status, 200);

  json row = get("/v1/superadmin/stores/" + std::to_string(shop.store_id)).body["store"];
  row["status"] = "Blocked";
  ASSERT_EQ(
      call("PUT", "/v1/superadmin/stores/" + std::to_string(shop.store_id), row, operator_token_)
          .status,
      200);
  Reply refused = call("GET", "/v1/vendor/products", nullptr, shop.token);
  EXPECT_TRUE(refused.status == 401 || refused.status == 403) << refused.raw;
  EXPECT_FALSE(refused.body.value("message", "").empty());
  Reply login =
      call("POST", "/v1/auth/login", {{"email", "owner@shop.test"}, {"password", "secret-123"}});
  EXPECT_EQ(login.status, 403) << login.raw;
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, other.token).status, 200);

  // Suspending one user: that user is out, the store's other sessions stay.
  ASSERT_EQ(call("PUT", "/v1/superadmin/users/" + std::to_string(other.user_id),
                 {{"status", "Suspended"}}, operator_token_)
                .status,
            200);
  EXPECT_NE(call("GET", "/v1/vendor/products", nullptr, other.token).status, 200);
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "other@shop.test"}, {"password", "secret-123"}})
          .status,
      403);

  // Unblocking lets the owner sign in again (the old session stays revoked).
  row["status"] = "Active";
  ASSERT_EQ(
      call("PUT", "/v1/superadmin/stores/" + std::to_string(shop.store_id), row, operator_token_)
          .status,
      200);
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "owner@shop.test"}, {"password", "secret-123"}})
          .status,
      200);
}

TEST_F(PlatformTest, TheOperatorCannotSuspendOrDeleteItself) {
  std::string me = "/v1/superadmin/users/" + std::to_string(operator_id_);
  EXPECT_EQ(call("PUT", me, {{"status", "Suspended"}}, operator_token_).status, 422);
  EXPECT_EQ(call("DELETE", me, nullptr, operator_token_).status, 422);
  EXPECT_EQ(call("POST", "/v1/superadmin/users/bulk",
                 {{"action", "delete"}, {"ids", {operator_id_}}}, operator_token_)
                .status,
            422);
  EXPECT_EQ(get("/v1/superadmin/dashboard-stats").status, 200);
}

} // namespace
} // namespace vesk::cloud::testing
