// The operator's write routes family by family: what each refuses (unknown records, bad bodies,
// bad filters) without changing anything, and what an accepted write does, seen through the
// store's own routes, sign-in and the other lists.
#include <algorithm>

#include "platform_fixture.h"

namespace vesk::cloud::testing {
namespace {

std::string path(const std::string &base, int64_t id) { return base + "/" + std::to_string(id); }

// Starts each test with one shop that has three products: Tea, Soap and the one that `sell` adds
// for its sale. Counts of the shop's products have to include that third one.
class PlatformRoutesTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    if (HasFatalFailure())
      return;
    shop_ = register_store("owner@shop.test", "Route Shop");
    // The two barcodes differ on purpose: a later case gives Tea the barcode of Soap and expects a
    // refusal.
    tea_ = add_product(shop_, {{"name", "Tea"}, {"price", 10}, {"barcode", "890000000001"}});
    soap_ = add_product(shop_, {{"name", "Soap"}, {"price", 4}, {"barcode", "890000000002"}});
    sell(shop_, "INV-0001-01-000001", 500);
  }

  // Signs in with a password; the status and, on success, the token.
  std::pair<long, std::string> sign_in(const std::string &email, const std::string &password) {
    Reply r = call("POST", "/v1/auth/login", {{"email", email}, {"password", password}});
    // A refused sign-in has no token, and `value` then yields an empty string where a plain read
    // would fail to convert.
    return {r.status, r.body.value("token", "")};
  }

  // Counts the log entries with exactly this action, so a test can tell how many records a request
  // really changed.
  int64_t log_total(const std::string &action) {
    return get("/v1/superadmin/logs", {{"action", action}}).body["total"];
  }

  // A staff member of the shop made by the operator; answers its id.
  int64_t add_staff(const std::string &email) {
    Reply r = call("POST", "/v1/superadmin/users",
                   {{"name", "Staff " + email},
                    {"email", email},
                    {"password", "staff-pass-1"},
                    {"rank", "Staff"},
                    {"status", "Active"},
                    {"store_id", shop_.store_id}},
                   operator_token_);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns an id.
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["user"].value("id", int64_t{0});
  }

  StoreAccount shop_;
  int64_t tea_ = 0, soap_ = 0;
};

// Runs a table of requests that must all fail, each with the right status and error field, and
// compares the platform's data and log count before and after the whole table.
TEST_F(PlatformRoutesTest, RefusalsNameTheProblemAndChangeNothing) {
  const int64_t staff = add_staff("cashier@shop.test");
  // Signing in comes before the log count is taken, so an entry it might write cannot be mistaken
  // for a recorded refusal.
  const std::string staff_token = sign_in("cashier@shop.test", "staff-pass-1").second;
  const std::string store = path("/v1/superadmin/stores", shop_.store_id);
  const std::string tea = path("/v1/superadmin/products", tea_);
  // A valid form, so that the 404 for an unknown product can come only from the id.
  const json product_form = {{"name", "Tea"}, {"price", 10}};
  // One refused request. Without a `token` it is sent as the operator; without a `field` only the
  // status and the general error shape are checked.
  struct Case {
    const char *method;
    std::string path;
    json body;
    long status;
    const char *field = nullptr; // the field a 422 names
    // Points to the token instead of copying it, so the string must outlive the table. The local
    // staff token and the fixture's members do.
    const std::string *token = nullptr;
  };
  // Unknown ids in a path are 404, even one that is not a number such as "abc", while a bad id in
  // a filter is a 422 on `store_id`. The two payout cases that expect 403 send a complete body, so
  // they are refused for who asks and not for what is sent.
  const Case cases[] = {
      // Stores.
      {"PUT", "/v1/superadmin/stores/999999", {{"name", "X"}}, 404},
      {"PUT", store, {{"name", "Route Shop"}, {"status", "Closed"}}, 422, "status"},
      {"PUT", store, {{"name", ""}}, 422, "name"},
      {"PUT", store, {{"name", "Route Shop"}, {"pin", "12"}}, 422, "pin"},
      {"PUT", store, {{"name", "Route Shop"}, {"vat_percent", "lots"}}, 422, "vat_percent"},
      {"DELETE", "/v1/superadmin/stores/999999", nullptr, 404},
      {"GET", "/v1/superadmin/stores/abc", nullptr, 404},
      // Users.
      {"GET", "/v1/superadmin/users/999999", nullptr, 404},
      {"PUT", "/v1/superadmin/users/999999", {{"name", "X"}}, 404},
      {"DELETE", "/v1/superadmin/users/999999", nullptr, 404},
      {"POST",
       "/v1/superadmin/users",
       {{"name", "Twin"}, {"email", "owner@shop.test"}, {"password", "pass-1234"}},
       422,
       "email"},
      {"POST",
       "/v1/superadmin/users",
       {{"name", "No Password"}, {"email", "np@shop.test"}},
       422,
       "password"},
      {"POST",
       "/v1/superadmin/users/bulk",
       {{"action", "promote"}, {"ids", {staff}}},
       422,
       "action"},
      // Products.
      {"PUT", "/v1/superadmin/products/999999", product_form, 404},
      {"PUT", tea, {{"name", ""}, {"price", 10}}, 422, "name"},
      {"PUT", tea, {{"name", "Tea"}, {"price", -1}}, 422, "price"},
      {"PUT", tea, {{"name", "Tea"}, {"price", 10}, {"status", "Gone"}}, 422, "status"},
      {"PUT", tea, {{"name", "Tea"}, {"price", 10}, {"barcode", "890000000002"}}, 422, "barcode"},
      {"PUT", "/v1/superadmin/products/999999/status", {{"status", "Blocked"}}, 404},
      {"PUT", tea + "/status", {{"status", "Gone"}}, 422, "status"},
      {"DELETE", "/v1/superadmin/products/999999", nullptr, 404},
      {"POST",
       "/v1/superadmin/products/bulk",
       {{"action", "burn"}, {"ids", {tea_}}},
       422,
       "action"},
      {"GET", "/v1/superadmin/products?store_id=x", nullptr, 422, "store_id"},
      // Orders, customers, expenses.
      {"DELETE", "/v1/superadmin/orders/999999", nullptr, 404},
      {"GET", "/v1/superadmin/orders?store_id=0", nullptr, 422, "store_id"},
      {"GET", "/v1/superadmin/customers?store_id=x", nullptr, 422, "store_id"},
      {"DELETE", "/v1/superadmin/expenses/999999", nullptr, 404},
      // Logs.
      {"DELETE", "/v1/superadmin/logs/999999", nullptr, 404},
      {"POST", "/v1/superadmin/logs/bulk", {{"action", "purge"}, {"ids", {1}}}, 422, "action"},
      {"POST",
       "/v1/superadmin/logs/bulk",
       {{"action", "delete"}, {"ids", json::array()}},
       422,
       "ids"},
      {"DELETE", "/v1/superadmin/logs/clear?days=abc", nullptr, 422, "days"},
      // Reports and settings.
      {"GET", "/v1/superadmin/reports/business-summary?date_to=2026-13-01", nullptr, 422,
       "date_to"},
      {"POST",
       "/v1/superadmin/settings/test-email",
       {{"test_email", "not mail"}},
       422,
       "test_email"},
      // A store's payout request: only its administrator, with a channel and account.
      {"POST", "/v1/vendor/payouts", {{"amount", 10}}, 422, "payment_method", &shop_.token},
      {"POST",
       "/v1/vendor/payouts",
       {{"amount", 10}, {"payment_method", "UPI"}, {"account_details", "x@upi"}},
       403,
       nullptr,
       &staff_token},
      {"POST",
       "/v1/vendor/payouts",
       {{"amount", 10}, {"payment_method", "UPI"}, {"account_details", "x@upi"}},
       403,
       nullptr,
       &operator_token_},
  };
  // Gathers the rows of six lists into one value that can be compared as a whole. Log entries are
  // not part of it and are counted separately. The page size of 100 keeps rows from being hidden
  // behind the default page of 10.
  auto snapshot = [&] {
    json all;
    for (const char *list : {"stores", "users", "products", "orders", "expenses", "payouts"})
      all[list] = get(std::string("/v1/superadmin/") + list, {{"per_page", 100}}).body["data"];
    return all;
  };
  const json before = snapshot();
  const int64_t entries = get("/v1/superadmin/logs").body["total"];
  for (const Case &c : cases) {
    // Adds the request to each failure message inside the loop; without it, a failure would not
    // tell which row of the table caused it.
    SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body.dump());
    Reply r = call(c.method, c.path, c.body, c.token ? *c.token : operator_token_);
    EXPECT_EQ(r.status, c.status) << r.raw;
    // Every refusal has the same outer shape, whatever its status: the word "error" and a message
    // that is not empty.
    EXPECT_EQ(r.body.value("status", ""), "error");
    EXPECT_FALSE(r.body.value("message", "").empty()) << r.raw;
    if (c.field) {
      EXPECT_TRUE(r.body["errors"].contains(c.field)) << r.raw;
    }
  }
  // One comparison after the loop covers all cases together. It shows that something changed, but
  // not which request did it.
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(get("/v1/superadmin/logs").body["total"], entries) << "a refusal was recorded";
}

// Signs two staff members in, then deactivates one and deletes the other, and checks their
// existing tokens as well as new sign-ins.
TEST_F(PlatformRoutesTest, DeletedOrDeactivatedUsersAreSignedOutAtOnce) {
  const int64_t kept = add_staff("kept@shop.test"), gone = add_staff("gone@shop.test");
  // The token has to be obtained before the deletion, because the later check is about a session
  // that was already open.
  auto [status, gone_token] = sign_in("gone@shop.test", "staff-pass-1");
  ASSERT_EQ(status, 200);
  const std::string kept_token = sign_in("kept@shop.test", "staff-pass-1").second;

  // Deactivated in bulk (an unknown id is left out): refused at once, and at sign-in.
  Reply off = call("POST", "/v1/superadmin/users/bulk",
                   {{"action", "deactivate"}, {"ids", {kept, 999999}}}, operator_token_);
  ASSERT_EQ(off.status, 200) << off.raw;
  // Two ids were sent and one is unknown; `affected` counts the records changed, not the ids
  // received.
  EXPECT_EQ(off.body["affected"], 1);
  EXPECT_NE(call("GET", "/v1/vendor/products", nullptr, kept_token).status, 200);
  // The password is right but the account is inactive, so the answer is 403. The deleted user
  // below gets 422, the same as a wrong password.
  EXPECT_EQ(sign_in("kept@shop.test", "staff-pass-1").first, 403);
  EXPECT_EQ(get("/v1/superadmin/users", {{"status", "Inactive"}}).body["total"], 1);
  ASSERT_EQ(call("POST", "/v1/superadmin/users/bulk", {{"action", "activate"}, {"ids", {kept}}},
                 operator_token_)
                .status,
            200);
  // Reactivation alone restores access, with the password unchanged.
  EXPECT_EQ(sign_in("kept@shop.test", "staff-pass-1").first, 200);
  // One entry for the one known user: the unknown id in the bulk request leaves no trace in the
  // log.
  EXPECT_EQ(log_total("USER_DEACTIVATED"), 1);
  EXPECT_EQ(log_total("USER_ACTIVATED"), 1);

  // Deleted: the session ends, the account is gone from every list and answer.
  ASSERT_EQ(call("DELETE", path("/v1/superadmin/users", gone), nullptr, operator_token_).status,
            200);
  // The deleted user's open session answers 401 at once, without waiting for the token to expire.
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, gone_token).status, 401);
  EXPECT_EQ(sign_in("gone@shop.test", "staff-pass-1").first, 422);
  EXPECT_EQ(get(path("/v1/superadmin/users", gone)).status, 404);
  EXPECT_EQ(get("/v1/superadmin/users", {{"search", "gone@shop.test"}}).body["total"], 0);
  json detail = get(path("/v1/superadmin/stores", shop_.store_id)).body;
  EXPECT_EQ(detail["users"].size(), 2u) << "the owner and the kept staff member";
  EXPECT_EQ(log_total("USER_DELETED"), 1);

  // In bulk, all the known ids at once.
  const int64_t a = add_staff("a@shop.test"), b = add_staff("b@shop.test");
  Reply bulk = call("POST", "/v1/superadmin/users/bulk", {{"action", "delete"}, {"ids", {a, b}}},
                    operator_token_);
  ASSERT_EQ(bulk.status, 200) << bulk.raw;
  EXPECT_EQ(bulk.body["affected"], 2);
  // Four staff members were made in this test and three have been deleted, so only the reactivated
  // one is left. The owner has another rank.
  EXPECT_EQ(get("/v1/superadmin/users", {{"rank", "Staff"}}).body["total"], 1);
}

// Each change is made by the operator and then read back with the shop's token, which shows that
// both sides work on the same product.
TEST_F(PlatformRoutesTest, ProductEditsStatusAndDeletionReachTheStore) {
  Reply edit = call("PUT", path("/v1/superadmin/products", tea_),
                    {{"name", "Green Tea"},
                     {"price", 12.5},
                     {"cost_price", 8},
                     {"stock", 7},
                     {"barcode", "890000000009"},
                     {"status", "Active"}},
                    operator_token_);
  ASSERT_EQ(edit.status, 200) << edit.raw;
  json seen = call("GET", path("/v1/vendor/products", tea_), nullptr, shop_.token).body["product"];
  EXPECT_EQ(seen["name"], "Green Tea");
  // 12.5 has an exact binary form, so a plain comparison is enough here.
  EXPECT_EQ(seen["price"], 12.5);
  EXPECT_EQ(seen["stock"], 7);
  EXPECT_EQ(seen["barcode"], "890000000009");
  EXPECT_EQ(log_total("PRODUCT_UPDATED"), 1);

  ASSERT_EQ(call("PUT", path("/v1/superadmin/products", tea_) + "/status", {{"status", "Blocked"}},
                 operator_token_)
                .status,
            200);
  EXPECT_EQ(call("GET", path("/v1/vendor/products", tea_), nullptr, shop_.token)
                .body["product"]["status"],
            "Blocked");
  // Setting the status it already has records nothing more.
  ASSERT_EQ(call("PUT", path("/v1/superadmin/products", tea_) + "/status", {{"status", "Blocked"}},
                 operator_token_)
                .status,
            200);
  // Two identical requests succeeded but only the first changed the product, so the count stays at
  // 1.
  EXPECT_EQ(log_total("PRODUCT_STATUS_CHANGED"), 1);

  ASSERT_EQ(call("DELETE", path("/v1/superadmin/products", tea_), nullptr, operator_token_).status,
            200);
  // Once deleted, the product is a 404 for the shop as well as for the operator.
  EXPECT_EQ(call("GET", path("/v1/vendor/products", tea_), nullptr, shop_.token).status, 404);
  EXPECT_EQ(call("DELETE", path("/v1/superadmin/products", tea_), nullptr, operator_token_).status,
            404);
  Reply bulk = call("POST", "/v1/superadmin/products/bulk",
                    {{"action", "delete"}, {"ids", {soap_, 999999}}}, operator_token_);
  ASSERT_EQ(bulk.status, 200) << bulk.raw;
  // The unknown id is passed over and only Soap is deleted.
  EXPECT_EQ(bulk.body["affected"], 1);
  EXPECT_EQ(get("/v1/superadmin/products", {{"store_id", shop_.store_id}}).body["total"], 1)
      << "only the product of the sale is left";
  // One entry from the single deletion and one from the bulk request. The repeated deletion that
  // answered 404 and the unknown id added none.
  EXPECT_EQ(log_total("PRODUCT_DELETED"), 2);
}

// Deletes entries singly and in bulk, and checks that exactly those entries disappear from the
// log.
TEST_F(PlatformRoutesTest, LogEntriesAreDeletedOneByOneOrInBulk) {
  // `std::string(email, 1)` takes the first character only, so the stores are called "Shop b",
  // "Shop c" and "Shop d".
  for (const char *email : {"b@shop.test", "c@shop.test", "d@shop.test"})
    register_store(email, "Shop " + std::string(email, 1));
  Reply before = get("/v1/superadmin/logs", {{"per_page", 100}});
  const std::vector<int64_t> ids = ids_of(before);
  const int64_t total = before.body["total"];
  // The test indexes the first three ids, so it must stop here if the log is too short.
  ASSERT_GE(ids.size(), 4u);

  ASSERT_EQ(call("DELETE", path("/v1/superadmin/logs", ids[0]), nullptr, operator_token_).status,
            200);
  EXPECT_EQ(call("DELETE", path("/v1/superadmin/logs", ids[0]), nullptr, operator_token_).status,
            404);
  // Four ids go in: two existing entries, one that was just deleted and one that never existed.
  // Only the first two count as affected.
  Reply bulk =
      call("POST", "/v1/superadmin/logs/bulk",
           {{"action", "delete"}, {"ids", {ids[1], ids[2], ids[0], 999999}}}, operator_token_);
  ASSERT_EQ(bulk.status, 200) << bulk.raw;
  EXPECT_EQ(bulk.body["affected"], 2);
  std::vector<int64_t> left = ids_of(get("/v1/superadmin/logs", {{"per_page", 100}}));
  // One single and two bulk deletions make three. The exact difference also shows that deleting
  // entries adds none to the log, unlike a purge by age.
  EXPECT_EQ(static_cast<int64_t>(left.size()), total - 3);
  for (int64_t id : {ids[0], ids[1], ids[2]})
    EXPECT_EQ(std::count(left.begin(), left.end(), id), 0) << id;
}

// Creates expenses and payout requests at distinct times, then checks their order and search
// results in the operator's lists.
TEST_F(PlatformRoutesTest, ExpensesAndPayoutsAreListedSearchedAndSorted) {
  struct Expense {
    const char *title;
    double amount;
    const char *date;
    bool per_store;
  };
  // The rows are chosen so that creation time, amount and date each give a different order; a sort
  // by the wrong column cannot pass by chance.
  const Expense expenses[] = {{"Hosting", 300, "2026-03-01", false},
                              {"Printer Repair", 45.5, "2026-03-03", true},
                              {"Support Staff", 1200, "2026-03-02", false}};
  for (const Expense &e : expenses) {
    *now_ += 60;
    // `store_id` is added only for a shop's own expense and is left out entirely for the others.
    json body = {{"title", e.title}, {"amount", e.amount}, {"date", e.date}};
    if (e.per_store)
      body["store_id"] = shop_.store_id;
    ASSERT_EQ(call("POST", "/v1/superadmin/expenses", body, operator_token_).status, 201);
  }
  auto titles = [&](const json &params) {
    std::vector<std::string> out;
    // The answer is held in a variable so that the rows outlive the loop that reads them.
    const Reply list = get("/v1/superadmin/expenses", params);
    for (const json &row : list.body["data"])
      out.push_back(row["title"]);
    return out;
  };
  using Titles = std::vector<std::string>;
  // The default is newest created first, not latest date first: by date, Printer Repair (3 March)
  // would come before Support Staff (2 March).
  EXPECT_EQ(titles({}), (Titles{"Support Staff", "Printer Repair", "Hosting"}));
  EXPECT_EQ(titles({{"sort_by", "amount"}, {"sort_dir", "asc"}}),
            (Titles{"Printer Repair", "Hosting", "Support Staff"}));
  EXPECT_EQ(titles({{"sort_by", "date"}, {"sort_dir", "asc"}}),
            (Titles{"Hosting", "Support Staff", "Printer Repair"}));
  EXPECT_EQ(titles({{"search", "route shop"}}), (Titles{"Printer Repair"})) << "by store name";
  EXPECT_EQ(titles({{"search", "staff"}}), (Titles{"Support Staff"}));
  json row = get("/v1/superadmin/expenses", {{"search", "printer"}}).body["data"][0];
  EXPECT_EQ(row["store"]["name"], "Route Shop");
  EXPECT_EQ(row["amount"], 45.5);

  // Payouts: the store's requests in the operator's queue, searched by store and channel.
  ASSERT_EQ(call("POST", "/v1/vendor/transactions",
                 {{"type", "in"}, {"amount", 500}, {"reason", "Float"}}, shop_.token)
                .status,
            201);
  for (const auto &[amount, channel] : {std::pair{100, "UPI"}, std::pair{50, "Bank Transfer"}}) {
    *now_ += 60;
    ASSERT_EQ(call("POST", "/v1/vendor/payouts",
                   {{"amount", amount}, {"payment_method", channel}, {"account_details", "A/C 1"}},
                   shop_.token)
                  .status,
              201);
  }
  // The expected amounts are listed in answer order, so one comparison checks both which rows
  // match and how they are sorted.
  struct Case {
    json params;
    std::vector<double> amounts;
  };
  // Without a sort key the later request, 50, comes first. "bank" matches the channel "Bank
  // Transfer" whatever the case, "Route" matches the shop's name and so finds both, and nothing
  // has been approved yet.
  const Case payouts[] = {{json::object(), {50, 100}},
                          {{{"sort_by", "amount"}, {"sort_dir", "desc"}}, {100, 50}},
                          {{{"search", "bank"}}, {50}},
                          {{{"search", "Route"}}, {50, 100}},
                          {{{"status", "Approved"}}, {}}};
  for (const Case &c : payouts) {
    std::vector<double> amounts;
    Reply r = get("/v1/superadmin/payouts", c.params);
    for (const json &p : r.body["data"])
      amounts.push_back(p["amount"]);
    EXPECT_EQ(amounts, c.amounts) << c.params.dump();
    EXPECT_EQ(r.body["total"], c.amounts.size()) << c.params.dump();
  }
  // A payout row names the user who asked for it, here the shop's owner.
  EXPECT_EQ(get("/v1/superadmin/payouts").body["data"][0]["user"]["name"], "Owner of Route Shop");
}

// Blocks and then reactivates the shop in bulk, and watches its owner's sign-in follow along.
TEST_F(PlatformRoutesTest, StoreBulkActivationLetsABlockedStoreSignInAgain) {
  ASSERT_EQ(call("POST", "/v1/superadmin/stores/bulk",
                 {{"action", "deactivate"}, {"ids", {shop_.store_id}}}, operator_token_)
                .status,
            200);
  // Blocking a store also stops its owner, although only the store was changed. The password is
  // correct, hence 403 rather than the 422 of a failed sign-in.
  EXPECT_EQ(sign_in("owner@shop.test", "secret-123").first, 403);
  EXPECT_EQ(log_total("STORE_DEACTIVATED"), 1);
  ASSERT_EQ(call("POST", "/v1/superadmin/stores/bulk",
                 {{"action", "activate"}, {"ids", {shop_.store_id}}}, operator_token_)
                .status,
            200);
  EXPECT_EQ(sign_in("owner@shop.test", "secret-123").first, 200);
  EXPECT_EQ(get(path("/v1/superadmin/stores", shop_.store_id)).body["store"]["status"], "Active");
  // Each bulk request named one store and wrote one entry, under an action of its own for each
  // direction.
  EXPECT_EQ(log_total("STORE_ACTIVATED"), 1);
}

} // namespace
} // namespace vesk::cloud::testing
