// Sales are stored, counted and applied to stock, dues and cash exactly once, however often they
// arrive, and a sale whose invoice number is taken by another sale is kept too.
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "api/sale.h"
#include "cloud_fixture.h"
#include "storage/orders.h"

namespace vesk::cloud::testing {
namespace {

class SalesTest : public CloudTest {
protected:
  // The order matters: the base fixture is set up first, then the store is registered, and its
  // account is needed to add the products.
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    tea = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 100}});
    rice = add_product(shop, {{"name", "Rice"}, {"price", 50}, {"stock", 20}});
  }

  double stock(int64_t id) {
    Reply list = call("GET", "/v1/vendor/products", nullptr, shop.token);
    for (const json &p : list.body["products"])
      if (p["id"] == id)
        return p["stock"];
    return -1;
  }
  json metrics() {
    return call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"];
  }
  Reply sync(const json &orders) {
    return call("POST", "/v1/vendor/pos/sync-offline", {{"orders", orders}}, shop.token);
  }
  // The stored order's id under each stored invoice number.
  std::map<std::string, int64_t> stored_ids() {
    std::map<std::string, int64_t> ids;
    json orders =
        call("GET", "/v1/vendor/orders?per_page=100", nullptr, shop.token).body["orders"]["data"];
    for (const json &o : orders)
      ids[o["inv_id"].get<std::string>()] = o["id"].get<int64_t>();
    return ids;
  }

  StoreAccount shop;
  int64_t tea = 0, rice = 0;
};

TEST_F(SalesTest, CheckoutAppliesStockDueAndCash) {
  // The total of 70 is 2 x 10 for tea plus 1 x 50 for rice, split into 60 paid and 10 due. No
  // customer was added beforehand, so the one found below comes from this sale.
  json order = sale("INV-0001-000001", 70,
                    json::array({json::array({tea, 2, 10}), json::array({rice, 1, 50})}),
                    {{"paid", 60},
                     {"due", 10},
                     {"due_amount", 10},
                     {"customer_name", "Asha"},
                     {"customer_phone", "98765 43210"},
                     {"customer_id", "local_1700000000000"}});
  Reply r = call("POST", "/v1/vendor/pos/checkout", order, shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["order"]["inv_id"], "INV-0001-000001");
  EXPECT_EQ(r.body["order"]["status"], "Due");
  // rfind with position 0 can match only at the start, which makes this a prefix test. The space
  // in "98765 43210" must be gone from the link.
  EXPECT_EQ(
      r.body["whatsapp_url"].get<std::string>().rfind("https://chat.example/9876543210?text=", 0),
      0u);

  EXPECT_EQ(stock(tea), 98);
  EXPECT_EQ(stock(rice), 19);
  json customers = call("GET", "/v1/vendor/customers?has_due=1", nullptr, shop.token).body;
  ASSERT_EQ(customers["customers"].size(), 1u);
  EXPECT_EQ(customers["customers"][0]["name"], "Asha");
  EXPECT_EQ(customers["customers"][0]["total_due"], 10);
  EXPECT_EQ(customers["summary"]["total_outstanding_due"], 10);
  // The summary gives the due twice, as a number above and here as text with two decimals.
  EXPECT_EQ(customers["summary"]["total_due"], "10.00");
  // The balance takes in the 60 that was paid, not the sale's total of 70.
  EXPECT_EQ(metrics()["current_balance"], 60);
  EXPECT_EQ(metrics()["total_orders"], 1);
}

TEST_F(SalesTest, RetriedCheckoutIsStoredOnce) {
  json order = sale("INV-0001-000002", 20, json::array({json::array({tea, 2, 10})}));
  for (int i = 0; i < 3; ++i) {
    Reply r = call("POST", "/v1/vendor/pos/checkout", order, shop.token);
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["order"]["inv_id"], "INV-0001-000002");
    // The first answer's id (a new order's) and the retries' (the stored one's) name it.
    EXPECT_EQ(r.body["order"]["id"], stored_ids()["INV-0001-000002"]) << "answer " << i;
  }
  EXPECT_EQ(stock(tea), 98);
  EXPECT_EQ(metrics()["total_orders"], 1);
  EXPECT_EQ(metrics()["current_balance"], 20);
}

TEST_F(SalesTest, LostCheckoutAnswerComingBackThroughSyncIsNotDoubled) {
  json order = sale("INV-0001-000003", 10, json::array({json::array({tea, 1, 10})}));
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", order, shop.token).status, 200);
  // The uploaded copy now differs from the one sent to checkout, so recognising the sale must not
  // depend on the two bodies being identical.
  order["created_at"] = "2026-03-14T10:15:09.000Z";
  Reply r = sync(json::array({order}));
  ASSERT_EQ(r.status, 200) << r.raw;
  ASSERT_EQ(r.body["synced"].size(), 1u);
  EXPECT_EQ(r.body["synced"][0]["offline_id"], "INV-0001-000003");
  EXPECT_EQ(stock(tea), 99);
  EXPECT_EQ(metrics()["total_orders"], 1);
}

TEST_F(SalesTest, SameBatchUploadedTwiceIsAppliedOnce) {
  json batch = json::array();
  for (int i = 0; i < 5; ++i)
    batch.push_back(sale("INV-0001-10000" + std::to_string(i), 10,
                         json::array({json::array({tea, 1, 10})}),
                         {{"created_at", "2026-03-14T10:00:00.000Z"}}));
  for (int round = 0; round < 2; ++round) {
    Reply r = sync(batch);
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["status"], "success");
    ASSERT_EQ(r.body["synced"].size(), 5u);
    const auto ids = stored_ids();
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(r.body["synced"][i]["offline_id"], batch[i]["offline_id"]);
      EXPECT_EQ(r.body["synced"][i]["inv_id"], batch[i]["inv_id"]);
      EXPECT_EQ(r.body["synced"][i]["id"], ids.at(batch[i]["inv_id"])) << "round " << round;
    }
  }
  EXPECT_EQ(stock(tea), 95);
  EXPECT_EQ(metrics()["total_orders"], 5);
  EXPECT_EQ(metrics()["current_balance"], 50);
}

TEST_F(SalesTest, DifferentSaleWithATakenInvoiceNumberIsKeptUnderASuffix) {
  json first = sale("INV-0001-424242", 10, json::array({json::array({tea, 1, 10})}));
  json second =
      sale("INV-0001-424242", 50, json::array({json::array({rice, 1, 50})}), {{"time", "10:32"}});
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", first, shop.token).status, 200);
  Reply r = sync(json::array({second}));
  ASSERT_EQ(r.body["synced"].size(), 1u) << r.raw;
  EXPECT_EQ(r.body["synced"][0]["offline_id"], "INV-0001-424242");
  EXPECT_EQ(r.body["synced"][0]["inv_id"], "INV-0001-424242-2");
  // Sent again, the suffixed sale is recognised and not stored a third time.
  EXPECT_EQ(sync(json::array({second})).body["synced"].size(), 1u);
  // A terminal whose own number is the suffixed one gets a suffix of its own.
  json third =
      sale("INV-0001-424242-2", 10, json::array({json::array({tea, 1, 10})}), {{"time", "11:00"}});
  Reply r3 = call("POST", "/v1/vendor/pos/checkout", third, shop.token);
  ASSERT_EQ(r3.status, 200) << r3.raw;
  EXPECT_EQ(r3.body["order"]["inv_id"], "INV-0001-424242-2-2");
  json orders = call("GET", "/v1/vendor/orders?search=424242", nullptr, shop.token).body["orders"];
  EXPECT_EQ(orders["total"], 3);
  EXPECT_EQ(stock(rice), 19);
  EXPECT_EQ(stock(tea), 98);
}

// A checkout looks its number up before its write, and a write told the number was free looks
// nothing up. When a sale took the number in between, the write must end as if it had looked:
// the same sale is answered as stored and applied once, another sale goes under a suffix. The
// cases store that sale through the checkout first, or send both into one round of writes.
TEST_F(SalesTest, ASaleWhoseNumberWasTakenAfterItsLookUpIsStoredAsIfItHadLooked) {
  struct Case {
    const char *name;
    json taken_by; // sent through the checkout before the write; null: sent in its round
    json sale;
    const char *stored_as;
    bool duplicate;
    double tea_left;
  };
  const json one_tea = json::array({json::array({tea, 1, 10})});
  const Case cases[] = {
      {"the same sale, stored meanwhile", sale("INV-0001-600001", 10, one_tea),
       sale("INV-0001-600001", 10, one_tea), "INV-0001-600001", true, 99},
      {"another sale, stored meanwhile", sale("INV-0001-600002", 10, one_tea),
       sale("INV-0001-600002", 20, json::array({json::array({tea, 2, 10})}), {{"time", "10:32"}}),
       "INV-0001-600002-2", false, 96},
      {"the same sale twice in one round", nullptr, sale("INV-0001-600003", 10, one_tea),
       "INV-0001-600003", true, 95},
  };
  auto apply_seen_free = [&](const json &body) {
    api::sale::Sale parsed = std::get<api::sale::Sale>(api::sale::read(body));
    return std::get<api::sale::Applied>(
        api::sale::apply_in_store(*db_, shop.store_id, shop.user_id, parsed, true));
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int orders_before = metrics()["total_orders"];
    std::optional<api::sale::Applied> applied;
    if (!c.taken_by.is_null()) {
      ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", c.taken_by, shop.token).status, 200);
      applied = apply_seen_free(c.sale);
    } else {
      // A write of the store holds the round back until the sales have queued behind it. Of
      // three, the second's insert fails, and the third has not run when the round is undone.
      constexpr size_t kSent = 3;
      std::atomic<bool> holding = false;
      std::thread holder([&] {
        db_->write_in_store(shop.store_id, [&](storage::Connection &) {
          holding = true;
          while (db_->waiting_writes() < kSent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
      });
      while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::vector<std::optional<api::sale::Applied>> answers(kSent);
      std::vector<std::thread> senders;
      for (size_t i = 0; i < kSent; ++i)
        senders.emplace_back([&, i] { answers[i] = apply_seen_free(c.sale); });
      for (std::thread &sender : senders)
        sender.join();
      holder.join();
      size_t stored = 0;
      for (const auto &answer : answers) {
        ASSERT_TRUE(answer);
        stored += answer->duplicate ? 0 : 1;
        EXPECT_EQ(answer->id(), answers[0]->id());
        if (answer->duplicate)
          applied = answer; // a repeat is the one to check
      }
      EXPECT_EQ(stored, 1u);
    }
    EXPECT_EQ(applied->duplicate, c.duplicate);
    EXPECT_EQ(applied->order.inv_id, c.stored_as);
    EXPECT_EQ(stored_ids()[c.stored_as], applied->id());
    EXPECT_EQ(metrics()["total_orders"], orders_before + (c.duplicate ? 1 : 2));
    EXPECT_EQ(stock(tea), c.tea_left);
  }
}

// An upload looks its numbers up before its write; numbers that orders of the same batch take
// are looked up inside it, so the batch ends as if its orders had been sent one by one.
TEST_F(SalesTest, ABatchHoldingANumberSeveralTimesIsStoredAsIfSentOneByOne) {
  const json one_tea = json::array({json::array({tea, 1, 10})});
  json first = sale("INV-0001-700001", 10, one_tea);
  json other =
      sale("INV-0001-700001", 20, json::array({json::array({tea, 2, 10})}), {{"time", "10:32"}});
  json suffixed = sale("INV-0001-700001-2", 10, one_tea, {{"time", "11:00"}});
  Reply r = sync(json::array({first, first, other, suffixed, other}));
  ASSERT_EQ(r.status, 200) << r.raw;
  struct Expected {
    const char *inv_id;
    bool duplicate;
  };
  const Expected expected[] = {{"INV-0001-700001", false},
                               {"INV-0001-700001", true},
                               {"INV-0001-700001-2", false},
                               {"INV-0001-700001-2-2", false},
                               {"INV-0001-700001-2", true}};
  ASSERT_EQ(r.body["synced"].size(), std::size(expected)) << r.raw;
  const auto ids = stored_ids();
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.body["synced"][i]["inv_id"], expected[i].inv_id);
    EXPECT_EQ(r.body["synced"][i]["duplicate"], expected[i].duplicate);
    EXPECT_EQ(r.body["synced"][i]["id"], ids.at(expected[i].inv_id));
  }
  EXPECT_EQ(r.body["created"], 3);
  EXPECT_EQ(stock(tea), 96);
}

// The numbers an order is stored under or was sent with, in lists of any length: a statement
// takes a part of a long list, padded to one of a few lengths.
TEST_F(SalesTest, NumbersInUseAreFoundInListsOfAnyLength) {
  const json one_tea = json::array({json::array({tea, 1, 10})});
  for (const json &order :
       {sale("INV-0001-800001", 10, one_tea), sale("INV-0001-800002", 10, one_tea),
        sale("INV-0001-800002", 20, json::array({json::array({tea, 2, 10})}), {{"time", "9:00"}})})
    ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", order, shop.token).status, 200);
  std::vector<std::string> long_list;
  for (int i = 0; i < 300; ++i)
    long_list.push_back("INV-0009-" + std::to_string(i));
  long_list.push_back("INV-0001-800001");
  struct Case {
    const char *name;
    std::vector<std::string> numbers;
    std::set<std::string> used;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"one stored", {"INV-0001-800001"}, {"INV-0001-800001"}},
      {"sent with, and stored under a suffix",
       {"INV-0001-800002", "INV-0001-800002-2", "INV-0001-800003"},
       {"INV-0001-800002", "INV-0001-800002-2"}},
      {"the last of a list longer than a statement takes", long_list, {"INV-0001-800001"}},
  };
  auto conn = db_->connection();
  for (const Case &c : cases)
    EXPECT_EQ(storage::numbers_in_use(*conn, shop.store_id, c.numbers), c.used) << c.name;
}

TEST_F(SalesTest, ABadOrderInABatchBlocksNothing) {
  json good1 = sale("INV-0001-200001", 10, json::array({json::array({tea, 1, 10})}));
  // Three kinds of bad entry: a sale without items, a plain string in place of an object, and an
  // amount that isn't a number. They sit between two good sales, so the last one is stored only if
  // the batch carries on after a failure.
  json bad = sale("INV-0001-200002", 10, json::array());
  json bad_amount =
      sale("INV-0001-200003", 10, json::array({json::array({tea, 1, 10})}), {{"amount", "lots"}});
  json good2 = sale("INV-0001-200004", 50, json::array({json::array({rice, 1, 50})}));
  Reply r = sync(json::array({good1, bad, "not an order", bad_amount, good2}));
  ASSERT_EQ(r.status, 200) << r.raw;
  ASSERT_EQ(r.body["synced"].size(), 2u);
  EXPECT_EQ(r.body["synced"][0]["inv_id"], "INV-0001-200001");
  EXPECT_EQ(r.body["synced"][1]["inv_id"], "INV-0001-200004");
  // Bad entries are reported in their own list while the upload as a whole still answers 200.
  ASSERT_EQ(r.body["failed"].size(), 3u);
  EXPECT_EQ(r.body["failed"][0]["inv_id"], "INV-0001-200002");
  // The sale with the bad amount also held one tea. 99 instead of 98 shows that a failed sale
  // leaves no part of itself behind.
  EXPECT_EQ(stock(tea), 99);
  EXPECT_EQ(stock(rice), 19);
  EXPECT_EQ(metrics()["total_orders"], 2);
}

TEST_F(SalesTest, UploadWithoutAnOrderListIs422) {
  // Covers both a missing list and a value of the wrong type.
  for (json body : {json::object(), json{{"orders", "x"}}}) {
    Reply r = call("POST", "/v1/vendor/pos/sync-offline", body, shop.token);
    EXPECT_EQ(r.status, 422);
    EXPECT_TRUE(r.body["errors"].contains("orders"));
  }
}

TEST_F(SalesTest, StockNeverGoesBelowZeroAndUnknownProductsAreSkipped) {
  // Sells 25 rice out of 20, which would give -5 but must stop at 0. The second item's id belongs
  // to no product of this store, and the sale is still accepted.
  json order =
      sale("INV-0001-300001", 1000,
           json::array({json::array({rice, 25, 40}), json::array({"1699999999999", 1, 0})}));
  ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", order, shop.token).status, 200);
  EXPECT_EQ(stock(rice), 0);
}

// A cart of more products than one statement takes, a product on two lines, lines that together
// pass the stock, and another store's product: each product loses its lines' sum, never below
// zero, every product sold is in the catalogue's changes, and the other store's stock is kept.
TEST_F(SalesTest, ACartTakesEachProductsLinesTogetherAndOnlyFromItsStore) {
  StoreAccount other = register_store("other@shop.test", "Other Shop");
  const int64_t theirs = add_product(other, {{"name", "Their Tea"}, {"price", 10}, {"stock", 40}});
  json lines = json::array({json::array({tea, 2, 10}), json::array({tea, 3.5, 10}),
                            json::array({rice, 15, 1}), json::array({rice, 10, 1}),
                            json::array({theirs, 4, 0})});
  std::vector<int64_t> more;
  for (int i = 0; i < 20; ++i) {
    more.push_back(
        add_product(shop, {{"name", "Soap " + std::to_string(i)}, {"price", 1}, {"stock", 10}}));
    lines.push_back(json::array({more.back(), i % 3 + 1, 0}));
  }
  const int64_t revision = call("GET", "/v1/vendor/products", nullptr, shop.token).body["revision"];
  double amount = 0;
  for (const json &line : lines)
    amount += line[1].get<double>() * line[2].get<double>();
  Reply r =
      call("POST", "/v1/vendor/pos/checkout", sale("INV-0001-400001", amount, lines), shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;

  EXPECT_EQ(stock(tea), 94.5);
  EXPECT_EQ(stock(rice), 0);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(stock(more[i]), 10 - (i % 3 + 1)) << "soap " << i;
  json theirs_now = call("GET", "/v1/vendor/products", nullptr, other.token).body["products"][0];
  EXPECT_EQ(theirs_now["stock"], 40);
  json changes = call("GET", "/v1/vendor/catalogue/changes?since=" + std::to_string(revision),
                      nullptr, shop.token)
                     .body;
  std::set<int64_t> changed;
  for (const json &product : changes["products"])
    changed.insert(product["id"].get<int64_t>());
  std::set<int64_t> sold(more.begin(), more.end());
  sold.insert({tea, rice});
  EXPECT_EQ(changed, sold);
}

TEST_F(SalesTest, OrdersListFiltersAndPages) {
  // The upload's reply isn't checked here; a sale that failed to store would show in the first
  // case, which expects all three.
  sync(json::array({sale("INV-0001-500001", 10, json::array({json::array({tea, 1, 10})}),
                         {{"date", "2026-03-01"}}),
                    sale("INV-0001-500002", 10, json::array({json::array({tea, 1, 10})}),
                         {{"date", "2026-03-02"},
                          {"paid", 0},
                          {"due", 10},
                          {"payment_method", "Due"},
                          {"customer_name", "Ravi"},
                          {"customer_phone", "9000000001"}}),
                    sale("INV-0001-500003", 10, json::array({json::array({tea, 1, 10})}),
                         {{"date", "2026-03-02"}})}));
  struct Case {
    const char *query;
    int total;
  };
  // "ravi" must find "Ravi", so the search ignores case. Two sales share 2026-03-02, and adding
  // the search for 500003 narrows them to one, so filters combine.
  const Case cases[] = {{"", 3},
                        {"?status=Due", 1},
                        {"?status=Paid", 2},
                        {"?date=2026-03-02", 2},
                        {"?search=ravi", 1},
                        {"?search=500003&date=2026-03-02", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    Reply r = call("GET", std::string("/v1/vendor/orders") + c.query, nullptr, shop.token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["orders"]["total"], c.total);
    // total counts every match and data holds one page of them. They agree here because three
    // orders fit on a page of the default size.
    EXPECT_EQ(r.body["orders"]["data"].size(), static_cast<size_t>(c.total));
  }
  // Three orders at two a page leave one for page 2, while total still counts all three.
  Reply page = call("GET", "/v1/vendor/orders?per_page=2&page=2", nullptr, shop.token);
  EXPECT_EQ(page.body["orders"]["data"].size(), 1u);
  EXPECT_EQ(page.body["orders"]["total"], 3);
}

} // namespace
} // namespace vesk::cloud::testing
