// What the operator's writes do, seen through the other routes: removal of a store's records,
// all-or-nothing bulk actions, kept passwords, payouts processed once, expenses in the figures,
// and the audit trail the service writes.
#include "platform_fixture.h"
#include "security/secret_box.h"

namespace vesk::cloud::testing {
namespace {

// Joins a collection route and an id, so path("/v1/superadmin/stores", 7) gives
// "/v1/superadmin/stores/7". The base must not end in a slash, and callers append "/status"
// themselves where a route needs it.
std::string path(const std::string &base, int64_t id) { return base + "/" + std::to_string(id); }

// Two stores get the same kind of data and one is deleted. Each count below then checks both sides
// at once: the deleted store's rows are gone and the other store's rows are still there.
TEST_F(PlatformTest, DeletingAStoreRemovesEveryRecordItOwns) {
  StoreAccount gone = register_store("gone@shop.test", "Closing Shop");
  StoreAccount kept = register_store("kept@shop.test", "Staying Shop");
  sell(gone, "INV-0001-01-000001", 50);
  sell(kept, "INV-0002-01-000001", 70);
  // This customer belongs to the store about to be deleted, which gives the later check for zero
  // customers something to prove.
  call("POST", "/v1/vendor/customers", {{"name", "Regular"}, {"phone", "5550001"}}, gone.token);

  Reply r = call("DELETE", path("/v1/superadmin/stores", gone.store_id), nullptr, operator_token_);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(get("/v1/superadmin/stores").body["total"], 1);
  Reply orders = get("/v1/superadmin/orders");
  ASSERT_EQ(orders.body["total"], 1);
  EXPECT_EQ(orders.body["data"][0]["inv_id"], "INV-0002-01-000001");
  // Each sell() brings a product of its own, so there were two before the deletion and the one
  // left belongs to the kept store.
  EXPECT_EQ(get("/v1/superadmin/products").body["total"], 1);
  EXPECT_EQ(get("/v1/superadmin/customers").body["total"], 0);
  // The rank filter leaves the operator out of the count, so the single row is the kept store's
  // owner. The deleted store's owner account went with the store.
  EXPECT_EQ(get("/v1/superadmin/users", {{"rank", "Admin"}}).body["total"], 1);
  // The answer is 401 rather than 403: the deleted store's token no longer stands for a session,
  // while a live store token on a route it may not use gets 403.
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, gone.token).status, 401);
  EXPECT_EQ(get(path("/v1/superadmin/stores", gone.store_id)).status, 404);
  EXPECT_EQ(
      call("DELETE", path("/v1/superadmin/stores", gone.store_id), nullptr, operator_token_).status,
      404);
  // Two deletions were sent for this store and the second got 404. A total of 1 shows that the
  // failed one left no entry in the trail.
  Reply log = get("/v1/superadmin/logs", {{"search", "STORE_DELETED"}});
  EXPECT_EQ(log.body["total"], 1) << log.raw;
}

// The steps build on one another: A and B are blocked, refused requests leave all three stores in
// place, then A and B are deleted and C goes on to serve the product part.
TEST_F(PlatformTest, BulkActionsApplyToEveryKnownIdAndIgnoreUnknownOnes) {
  StoreAccount a = register_store("a@shop.test", "Shop A");
  StoreAccount b = register_store("b@shop.test", "Shop B");
  StoreAccount c = register_store("c@shop.test", "Shop C");
  // The id 999999 belongs to no store. It is skipped without failing the request, so the two real
  // stores are still changed and the answer is 200.
  Reply r =
      call("POST", "/v1/superadmin/stores/bulk",
           {{"action", "deactivate"}, {"ids", {a.store_id, b.store_id, 999999}}}, operator_token_);
  ASSERT_EQ(r.status, 200) << r.raw;
  // The action is called "deactivate" but the status it stores is "Blocked", so the filter has to
  // use that word.
  EXPECT_EQ(get("/v1/superadmin/stores", {{"status", "Blocked"}}).body["total"], 2);
  EXPECT_NE(call("GET", "/v1/vendor/products", nullptr, a.token).status, 200);
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, c.token).status, 200);

  // A refused request changes nothing at all.
  const json refused[] = {
      {{"action", "explode"}, {"ids", {a.store_id}}},
      {{"action", "delete"}, {"ids", json::array()}},
      {{"action", "delete"}, {"ids", {a.store_id, "x"}}},
      {{"action", "delete"}, {"ids", "1,2"}},
  };
  // The third body mixes a real id with a text one. Had the ids been applied while they were being
  // read, store A would be gone by the time "x" was refused, and the total below would be 2
  // instead of 3.
  for (const json &body : refused)
    EXPECT_EQ(call("POST", "/v1/superadmin/stores/bulk", body, operator_token_).status, 422)
        << body.dump();
  // The total covers stores of any status, so A and B still count here although they are blocked.
  EXPECT_EQ(get("/v1/superadmin/stores").body["total"], 3);

  // A and B are already blocked at this point, so this also shows that a blocked store can be
  // deleted.
  ASSERT_EQ(call("POST", "/v1/superadmin/stores/bulk",
                 {{"action", "delete"}, {"ids", {a.store_id, b.store_id}}}, operator_token_)
                .status,
            200);
  Reply left = get("/v1/superadmin/stores");
  ASSERT_EQ(left.body["total"], 1);
  EXPECT_EQ(left.body["data"][0]["id"], c.store_id);

  // Products: block then delete in bulk.
  int64_t p1 = add_product(c, {{"name", "Soap"}, {"price", 5}});
  // The product steps use store C because it is the one store left. Nothing was sold in this test,
  // so Soap and Comb are the only products and the counts below can be exact.
  int64_t p2 = add_product(c, {{"name", "Comb"}, {"price", 3}});
  ASSERT_EQ(call("POST", "/v1/superadmin/products/bulk", {{"action", "block"}, {"ids", {p1, p2}}},
                 operator_token_)
                .status,
            200);
  EXPECT_EQ(get("/v1/superadmin/products", {{"status", "Blocked"}}).body["total"], 2);
  // One bulk request on two products writes two entries, one for each product changed rather than
  // one for the request.
  EXPECT_EQ(get("/v1/superadmin/logs", {{"action", "PRODUCT_STATUS_CHANGED"}}).body["total"], 2);
}

// Follows one staff account through creation, an edit that keeps its password, an edit that
// replaces it, and a set of refused edits. Logging in is how the stored password is checked, since
// no password is read back here.
TEST_F(PlatformTest, UserEditsKeepTheStoredPasswordWhenItIsLeftBlank) {
  StoreAccount shop = register_store("owner@shop.test");
  Reply made = call("POST", "/v1/superadmin/users",
                    {{"name", "Cashier"},
                     {"email", "cashier@shop.test"},
                     {"password", "first-pass"},
                     {"pin", "4821"},
                     {"rank", "Staff"},
                     {"store_id", shop.store_id}},
                    operator_token_);
  ASSERT_EQ(made.status, 201) << made.raw;
  int64_t id = made.body["user"]["id"];
  // The PIN is in the one user's answer, never in a list row.
  EXPECT_EQ(get(path("/v1/superadmin/users", id)).body["user"]["pin"], "4821");
  // The rows are copied into a named value first. A range-for directly over get(...).body["data"]
  // would hold a reference into a temporary Reply that may be destroyed before the first pass of
  // the loop.
  const json users = get("/v1/superadmin/users").body["data"];
  for (const json &row : users)
    EXPECT_FALSE(row.contains("pin")) << row.dump();

  // The edit starts from the account as the service returns it, so the test also requires that an
  // answer can be sent back as a PUT body with its PIN and other fields still accepted.
  json edit = get(path("/v1/superadmin/users", id)).body["user"];
  edit["name"] = "Head Cashier";
  edit["password"] = "";
  ASSERT_EQ(call("PUT", path("/v1/superadmin/users", id), edit, operator_token_).status, 200);
  // The name was changed by the PUT just before, so a successful login with first-pass shows that
  // the edit left the stored password alone.
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "cashier@shop.test"}, {"password", "first-pass"}})
          .status,
      200);
  edit["password"] = "second-pass";
  ASSERT_EQ(call("PUT", path("/v1/superadmin/users", id), edit, operator_token_).status, 200);
  // A wrong password is answered with 422, unlike the 403 that a suspended user or the owner of a
  // blocked store gets with the right one.
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "cashier@shop.test"}, {"password", "first-pass"}})
          .status,
      422);
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "cashier@shop.test"}, {"password", "second-pass"}})
          .status,
      200);

  // Pairs one changed field with the name under which the refusal must report it.
  struct Bad {
    json change;
    const char *field;
  };
  // The first address is well formed but already belongs to the shop's owner, so that case tests
  // uniqueness; the second tests the format. Store 999999 does not exist, and "12" is too short
  // for a PIN where "4821" was accepted.
  const Bad bad[] = {{{{"email", "owner@shop.test"}}, "email"},
                     {{{"email", "not-an-address"}}, "email"},
                     {{{"rank", "Emperor"}}, "rank"},
                     {{{"store_id", 999999}}, "store_id"},
                     {{{"pin", "12"}}, "pin"},
                     {{{"password", "short"}}, "password"}};
  for (const Bad &b : bad) {
    // Each case starts from a fresh copy of a body that was accepted above, and update()
    // overwrites just the one key. The refusal can therefore come from that field alone, and no
    // bad value carries over to the next case.
    json body = edit;
    body.update(b.change);
    Reply r = call("PUT", path("/v1/superadmin/users", id), body, operator_token_);
    EXPECT_EQ(r.status, 422) << b.change.dump();
    EXPECT_TRUE(r.body["errors"].contains(b.field)) << r.raw;
  }
}

// Follows the available balance: 500 comes in, 300 and then 150 are requested, the 300 is approved
// and the 150 is rejected, which leaves 200.
TEST_F(PlatformTest, APayoutIsProcessedOnceAndNeverAboveTheBalance) {
  StoreAccount shop = register_store("owner@shop.test");
  // A new store has nothing to pay out, so this entry supplies the balance that the requests below
  // draw on.
  call("POST", "/v1/vendor/transactions", {{"type", "in"}, {"amount", 500}, {"reason", "Float"}},
       shop.token);
  json ask = {{"amount", 300}, {"payment_method", "UPI"}, {"account_details", "shop@upi"}};
  Reply first = call("POST", "/v1/vendor/payouts", ask, shop.token);
  ASSERT_EQ(first.status, 201) << first.raw;
  // 300 is already waiting: only 200 more is available.
  Reply over = call("POST", "/v1/vendor/payouts", ask, shop.token);
  EXPECT_EQ(over.status, 422) << over.raw;
  // 150 fits in the 200 still available, so it is accepted while the first request waits. It is
  // named for what happens to it further down, not for this answer.
  Reply rejected_one = call(
      "POST", "/v1/vendor/payouts",
      {{"amount", 150}, {"payment_method", "Bank"}, {"account_details", "IFSC 0001"}}, shop.token);
  ASSERT_EQ(rejected_one.status, 201);
  // A negative amount would pass a plain "not above the balance" comparison, so it needs a refusal
  // of its own.
  EXPECT_EQ(call("POST", "/v1/vendor/payouts",
                 {{"amount", -5}, {"payment_method", "UPI"}, {"account_details", "x"}}, shop.token)
                .status,
            422);

  // Four requests were sent and two are listed: the 300 and the 150. The two refused ones left no
  // row behind.
  Reply pending = get("/v1/superadmin/payouts", {{"status", "Pending"}});
  ASSERT_EQ(pending.body["total"], 2) << pending.raw;
  int64_t id = first.body["payout"]["id"], other = rejected_one.body["payout"]["id"];
  std::string status_path = path("/v1/superadmin/payouts", id) + "/status";
  // "Paid" is not a status that can be set here. The refusal must leave the payout pending, or the
  // approval on the next line would get 409.
  EXPECT_EQ(call("PUT", status_path, {{"status", "Paid"}}, operator_token_).status, 422);
  ASSERT_EQ(call("PUT", status_path, {{"status", "Approved"}}, operator_token_).status, 200);
  // Once decided, a payout cannot be changed, not even to the status it already has; a repeated
  // approval could otherwise take the money twice. The answer is 409 because the value is valid
  // but the payout's state no longer allows it.
  for (const char *again : {"Rejected", "Approved"})
    EXPECT_EQ(call("PUT", status_path, {{"status", again}}, operator_token_).status, 409);
  ASSERT_EQ(call("PUT", path("/v1/superadmin/payouts", other) + "/status", {{"status", "Rejected"}},
                 operator_token_)
                .status,
            200);
  EXPECT_EQ(get("/v1/superadmin/payouts", {{"status", "Approved"}}).body["total"], 1);
  // The approved payout left the drawer; the rejected one did not.
  json summary = call("GET", "/v1/vendor/transactions", nullptr, shop.token).body["summary"];
  // 500 - 300 = 200. The rejected 150 is not deducted; counting it as well would give 50.
  EXPECT_EQ(summary["current_balance"], 200);
  EXPECT_EQ(
      call("PUT", "/v1/superadmin/payouts/999999/status", {{"status", "Approved"}}, operator_token_)
          .status,
      404);
}

// Amounts carry cents so that the sums exercise fractions, and the payment methods are split so
// that the breakdown has groups of different sizes.
TEST_F(PlatformTest, ExpensesLowerNetProfitOnTheDashboardAndInTheSummary) {
  StoreAccount a = register_store("a@shop.test", "Shop A");
  StoreAccount b = register_store("b@shop.test", "Shop B");
  sell(a, "INV-0001-01-000001", 1000.10, "Cash");
  sell(a, "INV-0001-01-000002", 200.20, "UPI");
  sell(b, "INV-0002-01-000001", 300.30, "Cash");
  json stats = get("/v1/superadmin/dashboard-stats").body;
  // 1000.10 + 200.20 + 300.30 = 1500.60. EXPECT_DOUBLE_EQ allows for the tiny rounding differences
  // of binary fractions, which a plain EXPECT_EQ would report as failures.
  EXPECT_DOUBLE_EQ(stats["total_revenue"].get<double>(), 1500.60);
  // No expense exists yet, so net profit equals revenue. This is the starting point for the
  // comparison after the two expenses are added.
  EXPECT_DOUBLE_EQ(stats["net_profit"].get<double>(), 1500.60);
  EXPECT_EQ(stats["total_stores"], 2);
  EXPECT_EQ(stats["active_stores"], 2);
  EXPECT_EQ(stats["total_users"], 3); // two owners and the operator
  EXPECT_EQ(stats["sales_chart"].size(), 7u);
  EXPECT_EQ(stats["recent_stores"][0]["name"], "Shop B");

  // This expense is not tied to shop A: it lowers the platform's figures but must stay out of that
  // shop's own summary further down.
  Reply platform_wide = call("POST", "/v1/superadmin/expenses",
                             {{"title", "Hosting"},
                              {"amount", 100.05},
                              {"category", "Operations"},
                              {"note", ""},
                              {"date", "2026-03-14"},
                              {"store_id", ""}},
                             operator_token_);
  ASSERT_EQ(platform_wide.status, 201) << platform_wide.raw;
  ASSERT_EQ(
      call("POST", "/v1/superadmin/expenses",
           {{"title", "Repairs"}, {"amount", 50}, {"date", "2026-03-14"}, {"store_id", a.store_id}},
           operator_token_)
          .status,
      201);
  // Writing json{...} for each element lets the compiler deduce the list's type, which bare nested
  // braces would not. Among the cases, an amount of 0 is refused, 30 February has the right format
  // but is no real date, and store 999999 does not exist.
  for (const json &bad :
       {json{{"title", ""}, {"amount", 5}, {"date", "2026-03-14"}},
        json{{"title", "X"}, {"amount", 0}, {"date", "2026-03-14"}},
        json{{"title", "X"}, {"amount", 5}, {"date", "2026-02-30"}},
        json{{"title", "X"}, {"amount", 5}, {"date", "2026-03-14"}, {"store_id", 999999}}})
    EXPECT_EQ(call("POST", "/v1/superadmin/expenses", bad, operator_token_).status, 422)
        << bad.dump();

  stats = get("/v1/superadmin/dashboard-stats").body;
  // 100.05 + 50 = 150.05, so the refused expenses added nothing. Net profit is then 1500.60 -
  // 150.05 = 1350.55, and the business summary below must agree with it.
  EXPECT_DOUBLE_EQ(stats["total_expenses"].get<double>(), 150.05);
  EXPECT_DOUBLE_EQ(stats["net_profit"].get<double>(), 1350.55);

  json all = get("/v1/superadmin/reports/business-summary").body;
  EXPECT_EQ(all["total_orders"], 3);
  EXPECT_DOUBLE_EQ(all["gross_sales"].get<double>(), 1500.60);
  EXPECT_DOUBLE_EQ(all["net_profit"].get<double>(), 1350.55);
  ASSERT_EQ(all["payment_breakdown"].size(), 2u);
  // Cash has two sales, one from each shop: 1000.10 + 300.30 = 1300.40. UPI has one sale of
  // 200.20, so Cash leads both by count and by amount.
  EXPECT_EQ(all["payment_breakdown"][0]["payment_method"], "Cash");
  EXPECT_EQ(all["payment_breakdown"][0]["count"], 2);
  EXPECT_DOUBLE_EQ(all["payment_breakdown"][0]["total_amount"].get<double>(), 1300.40);

  // One store: its sales less its own expenses only.
  json shop_a = get("/v1/superadmin/reports/business-summary", {{"store_id", a.store_id}}).body;
  // 1000.10 + 200.20 = 1200.30 in sales, less the 50 for repairs, gives 1150.30. The hosting
  // expense of 100.05 is left out.
  EXPECT_DOUBLE_EQ(shop_a["gross_sales"].get<double>(), 1200.30);
  EXPECT_DOUBLE_EQ(shop_a["total_expenses"].get<double>(), 50);
  EXPECT_DOUBLE_EQ(shop_a["net_profit"].get<double>(), 1150.30);
  // A range without sales.
  json empty = get("/v1/superadmin/reports/business-summary",
                   {{"date_from", "2026-03-15"}, {"date_to", "2026-03-31"}})
                   .body;
  EXPECT_EQ(empty["total_orders"], 0);
  EXPECT_TRUE(empty["payment_breakdown"].empty());
  // Dates are expected as year-month-day, and another format is an error rather than an ignored
  // filter. An unknown store gives 404 here, whereas creating an expense for one gives 422.
  EXPECT_EQ(get("/v1/superadmin/reports/business-summary", {{"date_from", "14/03/2026"}}).status,
            422);
  EXPECT_EQ(get("/v1/superadmin/reports/business-summary", {{"store_id", 999999}}).status, 404);

  // Deleting the hosting expense takes its 100.05 out of the total and leaves the 50 for repairs.
  int64_t hosting = platform_wide.body["expense"]["id"];
  ASSERT_EQ(
      call("DELETE", path("/v1/superadmin/expenses", hosting), nullptr, operator_token_).status,
      200);
  EXPECT_DOUBLE_EQ(get("/v1/superadmin/dashboard-stats").body["total_expenses"].get<double>(), 50);
}

TEST_F(PlatformTest, TheServiceWritesTheAuditTrailAndPurgingKeepsNewerEntries) {
  StoreAccount shop = register_store("owner@shop.test");
  int64_t product = add_product(shop, {{"name", "Tea"}, {"price", 10}});
  // The upload holds one good order and one with a negative total and no lines. The request as a
  // whole still gets 200, because orders are accepted or refused one by one; the audit entry below
  // must report both counts.
  json upload = {{"orders", json::array({sale("INV-0001-X1AB-000001", 10,
                                              json::array({json::array({product, 1, 10})})),
                                         sale("INV-0001-X1AB-000002", -4, json::array())})}};
  ASSERT_EQ(call("POST", "/v1/vendor/pos/sync-offline", upload, shop.token).status, 200);
  json row = get(path("/v1/superadmin/stores", shop.store_id)).body["store"];
  row["name"] = "Renamed Shop";
  ASSERT_EQ(call("PUT", path("/v1/superadmin/stores", shop.store_id), row, operator_token_).status,
            200);
  ASSERT_EQ(call("PUT", path("/v1/superadmin/products", product) + "/status",
                 {{"status", "Inactive"}}, operator_token_)
                .status,
            200);

  Reply sync = get("/v1/superadmin/logs", {{"action", "SYNC_SUCCESSFUL"}});
  ASSERT_EQ(sync.body["total"], 1) << sync.raw;
  EXPECT_NE(sync.body["data"][0]["details"].get<std::string>().find("1 synced"), std::string::npos);
  EXPECT_NE(sync.body["data"][0]["details"].get<std::string>().find("1 refused"),
            std::string::npos);
  // The entry names the store's owner, who made the upload. That name comes from the shop's name
  // at registration, so renaming the shop above does not change it.
  EXPECT_EQ(sync.body["data"][0]["user"]["name"], "Owner of Corner Shop");
  EXPECT_EQ(sync.body["data"][0]["ip_address"], "127.0.0.1");
  Reply updated = get("/v1/superadmin/logs", {{"action", "STORE_UPDATED"}});
  ASSERT_EQ(updated.body["total"], 1);
  EXPECT_NE(updated.body["data"][0]["details"].get<std::string>().find("Renamed Shop"),
            std::string::npos);
  EXPECT_EQ(updated.body["data"][0]["user"]["name"], "Platform Operator");
  EXPECT_EQ(get("/v1/superadmin/logs", {{"action", "PRODUCT_STATUS_CHANGED"}}).body["total"], 1);

  // Ten days later one more entry; a purge of what is older than 7 days keeps it.
  int64_t before_purge = get("/v1/superadmin/logs").body["total"];
  *now_ += 10 * 86400;
  // The same body is sent again, so no value changes, yet the update is still recorded. It
  // supplies the entry that is newer than the purge limit. The operator's session has to survive
  // the ten-day jump for this call to work.
  ASSERT_EQ(call("PUT", path("/v1/superadmin/stores", shop.store_id), row, operator_token_).status,
            200);
  EXPECT_EQ(call("DELETE", "/v1/superadmin/logs/clear?days=-1", nullptr, operator_token_).status,
            422);
  // Leaving out the number of days is an error, not a default, so a bare call cannot wipe the
  // trail.
  EXPECT_EQ(call("DELETE", "/v1/superadmin/logs/clear", nullptr, operator_token_).status, 422);
  Reply purge = call("DELETE", "/v1/superadmin/logs/clear?days=7", nullptr, operator_token_);
  ASSERT_EQ(purge.status, 200) << purge.raw;
  EXPECT_FALSE(purge.body.value("message", "").empty());
  Reply after = get("/v1/superadmin/logs");
  // The newer update and the purge's own entry.
  EXPECT_EQ(after.body["total"], 2) << after.raw;
  // Together with the total of 2 afterwards, this proves that the purge removed older entries and
  // did not merely find a short list.
  EXPECT_GT(before_purge, 2);
  // With 0 days the purge takes everything, including the previous purge's entry. Its own entry
  // has to be written after the removal, or the total below would be 0.
  ASSERT_EQ(call("DELETE", "/v1/superadmin/logs/clear?days=0", nullptr, operator_token_).status,
            200);
  EXPECT_EQ(get("/v1/superadmin/logs").body["total"], 1); // the purge of everything is recorded
}

TEST_F(PlatformTest, TheStoreDetailCarriesItsFiguresListsAndPin) {
  StoreAccount shop = register_store("owner@shop.test", "Detail Shop");
  sell(shop, "INV-0001-01-000001", 120.5);
  sell(shop, "INV-0001-01-000002", 79.5);
  call("POST", "/v1/vendor/customers", {{"name", "Ravi"}, {"phone", "5550002"}}, shop.token);
  Reply made = call("POST", "/v1/superadmin/stores",
                    {{"name", "New Shop"},
                     {"email", "new@shop.test"},
                     {"currency", "$"},
                     {"vat_percent", "7.5"},
                     {"status", "Pending"},
                     {"pin", "2468"}},
                    operator_token_);
  ASSERT_EQ(made.status, 201) << made.raw;

  Reply detail = get(path("/v1/superadmin/stores", shop.store_id));
  ASSERT_EQ(detail.status, 200) << detail.raw;
  // A reference is enough here because detail is a named value that lives to the end of the test.
  const json &m = detail.body["metrics"];
  // 120.5 + 79.5 = 200. The two products counted below are the ones that the two sales brought
  // with them.
  EXPECT_DOUBLE_EQ(m["total_sales"].get<double>(), 200);
  EXPECT_EQ(m["total_orders"], 2);
  EXPECT_EQ(m["total_products"], 2);
  EXPECT_EQ(m["total_customers"], 1);
  EXPECT_EQ(detail.body["orders"].size(), 2u);
  EXPECT_EQ(detail.body["users"].size(), 1u);
  EXPECT_EQ(detail.body["store"]["owner"]["name"], "Owner of Detail Shop");
  // A registered store has no PIN of its own until one is set.
  EXPECT_TRUE(detail.body["store"]["pin"].is_null()) << detail.body["store"].dump();

  int64_t new_id = made.body["store"]["id"];
  json fresh = get(path("/v1/superadmin/stores", new_id)).body["store"];
  EXPECT_EQ(fresh["pin"], "2468");
  EXPECT_EQ(fresh["status"], "Pending");
  const json stores = get("/v1/superadmin/stores").body["data"];
  // A list row may have a "pin" key, as long as it does not carry the PIN's digits.
  for (const json &row : stores)
    EXPECT_FALSE(row.contains("pin") && row["pin"] == "2468") << row.dump();
  // The PIN is sealed at rest, not stored as written. The sealed text is random, so it may
  // hold the four digits by chance: what matters is that it is not the PIN and opens to it.
  auto conn = db_->connection();
  // Reads the column straight from the database, since the service's own answer has already opened
  // the PIN.
  auto raw = conn->query("SELECT secrets FROM stores WHERE id = ?", {new_id});
  ASSERT_TRUE(raw.next());
  // The column holds a JSON object of secrets. If "pin" were missing, the fallback would be too
  // short for the size check below, so the test would fail there.
  std::string sealed = json::parse(raw.text("secrets")).value("pin", "");
  EXPECT_NE(sealed, "2468");
  EXPECT_GT(sealed.size(), 16u);
  // Loads the key the running service keeps beside its database. Opening the sealed text with it
  // shows that the value is recoverable with that key, not just different from the PIN.
  auto box = security::SecretBox::load((dir_ / "cloud.db.key").string());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->open(sealed), "2468");

  // These cases mark the edges of what was accepted above: "Pending" is a status but "Closed" is
  // not, and a VAT of 7.5 percent is fine but 120 is not.
  for (const json &bad :
       {json{{"name", ""}}, json{{"name", "X"}, {"status", "Closed"}},
        json{{"name", "X"}, {"vat_percent", 120}}, json{{"name", "X"}, {"email", "nope"}}})
    EXPECT_EQ(call("POST", "/v1/superadmin/stores", bad, operator_token_).status, 422)
        << bad.dump();
  EXPECT_EQ(get("/v1/superadmin/stores/999999").status, 404);
}

TEST_F(PlatformTest, DeletingAnInvoiceTakesItOutOfTheListsAndFigures) {
  StoreAccount shop = register_store("owner@shop.test");
  sell(shop, "INV-0001-01-000001", 40);
  sell(shop, "INV-0001-01-000002", 60);
  // Both invoices share the prefix, so the search uses the ending that only the second one has.
  // That picks the sale of 60 and leaves 40 as the revenue.
  int64_t id = get("/v1/superadmin/orders", {{"search", "000002"}}).body["data"][0]["id"];
  ASSERT_EQ(call("DELETE", path("/v1/superadmin/orders", id), nullptr, operator_token_).status,
            200);
  EXPECT_EQ(get("/v1/superadmin/orders").body["total"], 1);
  EXPECT_DOUBLE_EQ(get("/v1/superadmin/dashboard-stats").body["total_revenue"].get<double>(), 40);
  EXPECT_EQ(get("/v1/superadmin/logs", {{"search", "INVOICE_DELETED"}}).body["total"], 1);
  EXPECT_EQ(call("DELETE", path("/v1/superadmin/orders", id), nullptr, operator_token_).status,
            404);
}

} // namespace
} // namespace vesk::cloud::testing
