// The platform's lists page, search, sort and filter on the server, and never run request text
// as SQL.
#include "platform_fixture.h"
#include "storage/text_indexer.h"
#include "test_database.h"

#include <algorithm>
#include <functional>

namespace vesk::cloud::testing {
namespace {

// Gives the list tests a known set of rows: three stores, three owners, six orders and six
// products. Tests refer to a store by its index in shops_, which is also its creation order.
class PlatformListsTest : public PlatformTest {
protected:
  // Three stores with names that sort differently from their creation order, two sales each.
  void SetUp() override {
    // The base class must run first, because registering stores and selling need the service it
    // sets up.
    PlatformTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only. Without this check the
    // loop would go on against a service that may not have started.
    if (HasFatalFailure())
      return;
    // The capitals are mixed on purpose: a plain byte comparison would put "apple corner" last,
    // after "Zebra Traders".
    const char *names[] = {"Mango Mart", "apple corner", "Zebra Traders"};
    for (int i = 0; i < 3; ++i) {
      *now_ += 60; // distinct creation times
      shops_.push_back(register_store("owner" + std::to_string(i) + "@shop.test", names[i]));
      // The sales come to 10 and 100, 20 and 200, 30 and 300. The sort test relies on 10 being the
      // smallest, 300 the largest, and on text order differing from number order.
      sell(shops_[i], "INV-000" + std::to_string(i) + "-01-000001", 10.0 * (i + 1), "Cash");
      sell(shops_[i], "INV-000" + std::to_string(i) + "-01-000002", 100.0 * (i + 1), "UPI");
    }
  }
  std::vector<StoreAccount> shops_;
};

// Six orders at four to a page give pages of 4 and 2 rows, while the total stays 6 on the first
// page.
TEST_F(PlatformListsTest, PagesAreCutOnTheServerAndCountTheWholeMatch) {
  Reply first = get("/v1/superadmin/orders", {{"page", 1}, {"per_page", 4}});
  Reply second = get("/v1/superadmin/orders", {{"page", 2}, {"per_page", 4}});
  ASSERT_EQ(first.status, 200) << first.raw;
  EXPECT_EQ(first.body["total"], 6);
  EXPECT_EQ(first.body["data"].size(), 4u);
  EXPECT_EQ(second.body["data"].size(), 2u);
  std::vector<int64_t> all = ids_of(first), rest = ids_of(second);
  all.insert(all.end(), rest.begin(), rest.end());
  // std::unique only finds equal neighbours, so the ids from both pages are sorted first. If it
  // returns the end, no id was repeated.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "a row appeared on two pages";

  // per_page is capped at 100; nonsense paging falls back to the defaults.
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 40; ++k)
      call("POST", "/v1/vendor/customers",
           {{"name", "Buyer " + std::to_string(k)}, {"phone", std::to_string(7000 + i * 100 + k)}},
           shops_[i].token);
  // The 3 stores add 40 customers each. Their phones, 7000-7039, 7100-7139 and 7200-7239, do not
  // overlap, so the directory, which gathers by phone, has 120 separate rows.
  Reply capped = get("/v1/superadmin/customers", {{"per_page", 5000}});
  EXPECT_EQ(capped.body["total"], 120);
  EXPECT_EQ(capped.body["data"].size(), 100u);
  Reply junk = get("/v1/superadmin/customers", {{"per_page", "ten"}, {"page", "-3"}});
  EXPECT_EQ(junk.status, 200);
  // Neither value is usable, so the answer is a first page of the default 10 rows rather than an
  // error.
  EXPECT_EQ(junk.body["data"].size(), 10u);
  // A page past the end is a normal answer with no rows, and it still reports the full total.
  Reply past = get("/v1/superadmin/customers", {{"page", 99}});
  EXPECT_EQ(past.body["total"], 120);
  EXPECT_TRUE(past.body["data"].empty());
}

TEST_F(PlatformListsTest, SortKeysOutsideTheAllowListFallBackToTheDefault) {
  // The default order is the reference: an unknown key must give exactly this order, not merely
  // some valid answer.
  std::vector<int64_t> by_default = ids_of(get("/v1/superadmin/stores", {{"per_page", 100}}));
  ASSERT_EQ(by_default.size(), 3u);
  // "1" would mean the first column if it reached ORDER BY. "NAME" shows that keys are matched by
  // exact case: taken as "name" with "desc" it would give Zebra, Mango, apple, while the default
  // is Zebra, apple, Mango.
  const std::string hostile[] = {"name; DROP TABLE stores; --",
                                 "(SELECT password_hash FROM users)",
                                 "1",
                                 "id DESC, name",
                                 "created_at\"",
                                 "NAME"};
  for (const std::string &sort : hostile) {
    Reply r =
        get("/v1/superadmin/stores", {{"sort_by", sort}, {"sort_dir", "desc"}, {"per_page", 100}});
    ASSERT_EQ(r.status, 200) << sort << " " << r.raw;
    EXPECT_EQ(ids_of(r), by_default) << sort;
  }
  Reply odd_dir = get("/v1/superadmin/stores", {{"sort_by", "name"}, {"sort_dir", "sideways; --"}});
  EXPECT_EQ(odd_dir.status, 200);
  // Counting the stores afterwards shows that the DROP TABLE text was not run.
  EXPECT_EQ(get("/v1/superadmin/stores").body["total"], 3);
}

TEST_F(PlatformListsTest, EachListSortsByItsAllowedKeysBothWays) {
  // Collects one column of a list answer as text. Values that are not strings, null included, are
  // dumped instead, since get<std::string>() would throw on them. The result is a copy, so a
  // temporary Reply may be passed in.
  auto names = [&](const Reply &r, const char *key) {
    std::vector<std::string> out;
    for (const json &row : r.body["data"])
      out.push_back(row[key].is_string() ? row[key].get<std::string>() : row[key].dump());
    return out;
  };
  // Names sort without regard to case.
  Reply asc = get("/v1/superadmin/stores", {{"sort_by", "name"}, {"sort_dir", "asc"}});
  EXPECT_EQ(names(asc, "name"),
            (std::vector<std::string>{"apple corner", "Mango Mart", "Zebra Traders"}));
  Reply desc = get("/v1/superadmin/stores", {{"sort_by", "name"}, {"sort_dir", "desc"}});
  EXPECT_EQ(names(desc, "name"),
            (std::vector<std::string>{"Zebra Traders", "Mango Mart", "apple corner"}));
  // Newest first by default.
  EXPECT_EQ(names(get("/v1/superadmin/stores"), "name"),
            (std::vector<std::string>{"Zebra Traders", "apple corner", "Mango Mart"}));

  struct Case {
    const char *path, *key, *field;
  };
  // Both lists hold the same six numbers, because each sale's product is priced at the sale's
  // amount. One set of checks therefore serves both.
  const Case numeric[] = {{"/v1/superadmin/orders", "amount", "amount"},
                          {"/v1/superadmin/products", "price", "price"}};
  for (const Case &c : numeric) {
    for (const char *dir : {"asc", "desc"}) {
      Reply r = get(c.path, {{"sort_by", c.key}, {"sort_dir", dir}, {"per_page", 100}});
      std::vector<double> values;
      for (const json &row : r.body["data"])
        values.push_back(row[c.field].get<double>());
      // An empty or short list would count as sorted, and front() needs at least one value, so the
      // size is settled first.
      ASSERT_EQ(values.size(), 6u) << c.path;
      if (std::string(dir) == "asc")
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << c.path;
      else
        EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend())) << c.path;
      // 10 < 100 < 20: a text sort would put 100 before 20.
      EXPECT_EQ(values.front(), std::string(dir) == "asc" ? 10 : 300);
    }
  }
}

TEST_F(PlatformListsTest, SearchAndFiltersNarrowTheRowsAndTheTotal) {
  // The index 2 store is "Zebra Traders". The id is passed as text, as it would arrive in a query
  // string.
  std::string zebra = std::to_string(shops_[2].store_id);
  struct Case {
    const char *path;
    json params;
    int total;
  };
  // "MART" finds "Mango Mart", so case does not matter, and "owner1@" shows that a store is also
  // found by its owner's email. "%" and "_" must be taken literally: as LIKE wildcards they would
  // match all three stores. Two filters together narrow further: UPI alone gives 3 orders, with
  // one store 1.
  const Case cases[] = {
      {"/v1/superadmin/stores", {{"search", "MART"}}, 1},
      {"/v1/superadmin/stores", {{"search", "owner1@"}}, 1},
      {"/v1/superadmin/stores", {{"search", "%"}}, 0},
      {"/v1/superadmin/stores", {{"search", "_"}}, 0},
      {"/v1/superadmin/stores", {{"search", "' OR 1=1 --"}}, 0},
      {"/v1/superadmin/stores", {{"status", "Active"}}, 3},
      {"/v1/superadmin/stores", {{"status", "Blocked"}}, 0},
      {"/v1/superadmin/orders", {{"search", "INV-0002"}}, 2},
      {"/v1/superadmin/orders", {{"search", "01-000002"}}, 3},
      {"/v1/superadmin/orders", {{"store_id", zebra}}, 2},
      {"/v1/superadmin/orders", {{"payment_method", "UPI"}}, 3},
      {"/v1/superadmin/orders", {{"payment_method", "UPI"}, {"store_id", zebra}}, 1},
      {"/v1/superadmin/products", {{"store_id", zebra}}, 2},
      {"/v1/superadmin/products", {{"search", "item inv-0001"}}, 2},
      {"/v1/superadmin/users", {{"rank", "Admin"}}, 3},
      {"/v1/superadmin/users", {{"rank", "Super Admin"}}, 1},
      {"/v1/superadmin/users", {{"search", "zebra"}}, 1},
      {"/v1/superadmin/logs", {{"action", "NO_SUCH_EVENT"}}, 0},
  };
  for (const Case &c : cases) {
    Reply r = get(c.path, c.params);
    ASSERT_EQ(r.status, 200) << c.path << " " << c.params.dump() << " " << r.raw;
    EXPECT_EQ(r.body["total"], c.total) << c.path << " " << c.params.dump();
    // No page size is sent, so a page holds at most the default 10 rows while the total is not
    // cut.
    EXPECT_EQ(r.body["data"].size(), static_cast<size_t>(std::min(c.total, 10)))
        << c.path << " " << c.params.dump();
  }
  // A filter that cannot name a record is an error, not an empty page.
  EXPECT_EQ(get("/v1/superadmin/orders", {{"store_id", "1 OR 1=1"}}).status, 422);
  EXPECT_EQ(get("/v1/superadmin/stores", {{"search", std::string(201, 'a')}}).status, 422);
}

// A search may match thousands of orders: the total counts them all and each page holds the
// next rows in the list's order, whether the match is small enough to sort whole or large enough
// to be found by walking the orders in time order, alone or with a filter.
TEST_F(PlatformListsTest, SearchesMatchingThousandsCountThemAllAndPageInOrder) {
  // Large enough that even the "small" search below matches 3112 orders. The fixture's own six
  // orders are in the table too, but none of the searches matches them.
  constexpr int kOrders = 12000;
  // Order i: "Divya Nair" when even (else "Farhan Ali"), UPI when a multiple of 4, created at a
  // time of its own on one of three days, so time order differs from insertion order.
  run_script(db_location_,
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kOrders) +
                 ") INSERT INTO orders (store_id, inv_id, client_inv_id, customer_name, "
                 "payment_method, date, status, created_at) SELECT " +
                 std::to_string(shops_[0].store_id) +
                 ", 'BULK-' || i, 'BULK-' || i, CASE WHEN i % 2 = 0 THEN 'Divya Nair' ELSE "
                 "'Farhan Ali' END, CASE WHEN i % 4 = 0 THEN 'UPI' ELSE 'Cash' END, '2026-06-01', "
                 "'Paid', '2026-06-' || (10 + i % 3) || 'T' || (10 + i / 2500) || ':' || "
                 "(10 + i / 50 % 50) || ':' || (10 + i % 50) || '.000Z' FROM n;");
  // Repeats the time formula of the SQL above, so the two must change together. Order 2501 gets
  // 2026-06-12T11:10:11.000Z. Adding 10 keeps every part at two digits, so comparing the texts
  // compares the times. Hour, minute and second together identify i, so no two orders share a time
  // and the expected order has no ties.
  auto created_at = [](int i) {
    return "2026-06-" + std::to_string(10 + i % 3) + "T" + std::to_string(10 + i / 2500) + ":" +
           std::to_string(10 + i / 50 % 50) + ":" + std::to_string(10 + i % 50) + ".000Z";
  };
  // The predicate works out from the order's number alone whether it should match, which gives an
  // expected result that does not depend on the search being tested.
  struct Case {
    const char *what;
    json params;
    std::function<bool(int)> matches;
  };
  // The totals are 6000, 3000 and 3112. A multiple of 4 is also even, so the second predicate
  // needs just one condition. "BULK-1" matches the numbers that start with 1: 1, 10-19, 100-199,
  // 1000-1999 and 10000-12000.
  const Case cases[] = {
      {"a large match alone", {{"search", "nair"}}, [](int i) { return i % 2 == 0; }},
      {"a large match with a filter",
       {{"search", "Nair"}, {"payment_method", "UPI"}},
       [](int i) { return i % 4 == 0; }},
      {"a small match",
       {{"search", "BULK-1"}},
       [](int i) { return std::to_string(i).front() == '1'; }},
  };
  // The orders are searched as written, then again once the text index has taken them in.
  for (const char *state : {"not yet indexed", "indexed"}) {
    // The script put the orders straight into the database, so the index is brought up to date by
    // hand. The unindexed pass has to come first, because the index is not emptied again.
    // std::string makes this a comparison of text rather than of pointers.
    if (state == std::string("indexed"))
      storage::TextIndexer::catch_up(*db_);
    for (const Case &c : cases) {
      std::vector<int> expected;
      for (int i = 1; i <= kOrders; ++i)
        if (c.matches(i))
          expected.push_back(i);
      // Newest first, the list's default order. The days cycle with i % 3, so this differs from
      // the order of insertion and a list sorted by id would fail.
      std::sort(expected.begin(), expected.end(),
                [&](int a, int b) { return created_at(a) > created_at(b); });
      // Page 1 covers matches 0-99 and page 3 covers 200-299. The later page would reveal an
      // offset applied wrongly or rows ordered only within a page.
      for (int page : {1, 3}) {
        json params = c.params;
        params["page"] = page;
        params["per_page"] = 100;
        Reply r = get("/v1/superadmin/orders", params);
        ASSERT_EQ(r.status, 200) << c.what << " " << r.raw;
        EXPECT_EQ(r.body["total"], expected.size()) << c.what << ", " << state;
        std::vector<std::string> shown, wanted;
        for (const json &row : r.body["data"])
          shown.push_back(row["inv_id"]);
        // Cuts the same page out of the expected list. The second bound stops at the end of the
        // list should a case have fewer matches than the page needs.
        for (size_t k = (page - 1) * 100; k < page * 100u && k < expected.size(); ++k)
          wanted.push_back("BULK-" + std::to_string(expected[k]));
        EXPECT_EQ(shown, wanted) << c.what << ", page " << page << ", " << state;
      }
    }
  }
}

TEST_F(PlatformListsTest, TheCustomerDirectoryGathersOrdersByPhone) {
  const StoreAccount &shop = shops_[0];
  int64_t customer =
      call("POST", "/v1/vendor/customers", {{"name", "Asha"}, {"phone", "9876500001"}}, shop.token)
          .body["customer"]["id"];
  int64_t product = add_product(shop, {{"name", "Tea"}, {"price", 40}});
  // A sale on credit: 10 paid and 30 owed make up the total of 40. The customer's phone is stored
  // with the order, and that is what the directory gathers by.
  json credit = sale("INV-0000-01-000010", 40, json::array({json::array({product, 1, 40})}),
                     {{"customer_id", customer},
                      {"customer_name", "Asha"},
                      {"customer_phone", "9876500001"},
                      {"paid", 10},
                      {"due", 30},
                      {"due_amount", 30},
                      {"payment_method", "Due"}});
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", credit, shop.token).status, 200);

  // The fixture's six sales leave nothing owed, so the filter must return this one customer.
  Reply due = get("/v1/superadmin/customers", {{"has_due", 1}});
  ASSERT_EQ(due.body["total"], 1) << due.raw;
  const json &row = due.body["data"][0];
  EXPECT_EQ(row["customer_phone"], "9876500001");
  EXPECT_EQ(row["total_orders"], 1);
  // The directory sums what is still owed, 30, not the sale's total of 40.
  EXPECT_EQ(row["total_due"], 30);
  EXPECT_EQ(row["store"]["name"], "Mango Mart");

  // The phone number itself is the key in the route, not the customer's id, and the answer lists
  // the orders made under it.
  Reply history = get("/v1/superadmin/customers/9876500001");
  ASSERT_EQ(history.status, 200) << history.raw;
  ASSERT_EQ(history.body["orders"].size(), 1u);
  EXPECT_EQ(history.body["orders"][0]["order_number"], "INV-0000-01-000010");
  EXPECT_EQ(history.body["orders"][0]["due"], 30);
  EXPECT_TRUE(get("/v1/superadmin/customers/0000000000").body["orders"].empty());
}

} // namespace
} // namespace vesk::cloud::testing
