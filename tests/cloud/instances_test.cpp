// Two vesk-cloud processes on one database, as behind a load balancer: what one process keeps
// with its single writer holds across both, by the database's own guarantees.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "cloud_fixture.h"
#include "cloud_process.h"

namespace vesk::cloud::testing {
namespace {

// Far more than the tests sell, 96 at most in one test, so stock never limits a sale. Whole
// numbers of this size are exact in a double, which allows plain equality checks.
constexpr double kStock = 100000;

// Two service processes share one database, and each test sends them competing requests at the
// same moment. The helper that starts the threads spreads them evenly over both instances.
// Expected stock, dues and drawer are added up beside the requests and compared with what the
// services report afterwards. Set-up and the final reads also switch between instances, so data
// written through one has to be visible through the other.
class TwoInstancesTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    first_ = std::make_unique<CloudProcess>(db_location_, dir_ / "first.log");
    ASSERT_TRUE(first_->running()) << first_->log();
    second_ = std::make_unique<CloudProcess>(db_location_, dir_ / "second.log");
    ASSERT_TRUE(second_->running()) << second_->log();
    // The position is what the helpers select by: even thread numbers go to the first, odd ones to
    // the second.
    instances_ = {first_->base_url(), second_->base_url()};
    token_ = register_store("twin@shop.test", "Twin Shop", instances_[0]).token;
    ASSERT_FALSE(token_.empty());
    // The token was issued by the first instance and is used here on the second, so set-up already
    // needs sessions to hold across both.
    product_ = call("POST", instances_[1] + "/v1/vendor/products",
                    {{"name", "Tea"}, {"price", 10}, {"stock", kStock}}, token_)
                   .body["product"]["id"];
    customer_ = call("POST", instances_[0] + "/v1/vendor/customers", {{"name", "Asha"}}, token_)
                    .body["customer"]["id"];
  }

  void TearDown() override {
    // Both process handles go before the base class cleans up, since the processes use its
    // database and log into its directory.
    first_.reset();
    second_.reset();
    CloudTest::TearDown();
  }

  // Runs `each(instance, thread)` on `per_instance` threads against each instance, all released
  // at the same moment.
  void at_once(int per_instance, const std::function<void(const std::string &, int)> &each) {
    // The count must equal the number of threads started below: fewer arrivals would leave them
    // all waiting for good.
    std::latch start(2 * per_instance);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2 * per_instance; ++i)
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        // With per_instance 4, threads 0 to 7 run, four on each instance. The number is unique to
        // a thread, so callers may use it as an index into their results.
        each(instances_[i % 2], i);
      });
    for (std::thread &t : threads)
      t.join();
  }

  json stored_orders() {
    // The page size exceeds the 96 orders of the largest test, so one page holds them all.
    return call("GET", instances_[1] + "/v1/vendor/orders?per_page=1000", nullptr, token_)
        .body["orders"]["data"];
  }

  // The product's stock, the store's dues and its drawer, in minor units but the stock.
  struct Books {
    double stock;
    int64_t dues, drawer;
  };
  // Stock comes from one instance and the money from the other. Amounts are rounded after the
  // multiplication because a decimal may fall just short: 0.29 * 100 is slightly under 29 in a
  // double.
  Books books() {
    json product =
        call("GET", instances_[0] + "/v1/vendor/products", nullptr, token_).body["products"][0];
    json metrics =
        call("GET", instances_[1] + "/v1/vendor/dashboard", nullptr, token_).body["metrics"];
    return {product["stock"].get<double>(), std::llround(metrics["total_dues"].get<double>() * 100),
            std::llround(metrics["current_balance"].get<double>() * 100)};
  }

  // Sale n: one tea for 10, every third on credit (4 paid, 6 owed by the customer).
  json sale_number(const std::string &invoice, int n, const std::string &time) {
    // The time tells apart sales that share an invoice number. Number 0 counts as a multiple of
    // three, so the first sale of a series is on credit.
    json extra = {{"time", time}};
    if (n % 3 == 0)
      extra.update({{"paid", 4}, {"due", 6}, {"customer_id", customer_}});
    return sale(invoice, 10, json::array({json::array({product_, 1, 10})}), extra);
  }

  std::unique_ptr<CloudProcess> first_, second_;
  std::vector<std::string> instances_;
  std::string token_;
  int64_t product_ = 0, customer_ = 0;
};

// Per round of five orders, numbers 0 and 3 are on credit: 1200 owed and 3800 in cash, in minor
// units. Twelve rounds make 14400 and 45600, which together are the 60 sales of 10.00.
TEST_F(TwoInstancesTest, AnUploadReachingBothAtOnceIsAppliedOnce) {
  constexpr int kRounds = 12, kOrders = 5;
  int64_t due = 0, cash = 0;
  for (int round = 0; round < kRounds; ++round) {
    json orders = json::array();
    for (int k = 0; k < kOrders; ++k) {
      orders.push_back(
          sale_number("INV-TWIN-" + std::to_string(round) + "-" + std::to_string(k), k, "09:00"));
      due += k % 3 == 0 ? 600 : 0;
      cash += k % 3 == 0 ? 400 : 1000;
    }
    std::array<Reply, 2> replies;
    at_once(1, [&](const std::string &api, int i) {
      replies[i] = call("POST", api + "/v1/vendor/pos/sync-offline", {{"orders", orders}}, token_);
    });
    int created = 0;
    // Both callers are told that all five orders are synced, but the created counts of the two
    // answers must add up to five. Which instance created an order is left open.
    for (const Reply &r : replies) {
      ASSERT_EQ(r.status, 200) << r.raw;
      EXPECT_EQ(r.body["synced"].size(), static_cast<size_t>(kOrders)) << r.raw;
      EXPECT_EQ(r.body["failed"].size(), 0u) << r.raw;
      created += r.body["created"].get<int>();
    }
    EXPECT_EQ(created, kOrders) << "round " << round;
  }
  // Counted by invoice number, so a duplicate is named and cannot be hidden by a missing order
  // elsewhere.
  std::map<std::string, int> stored;
  for (const json &o : stored_orders())
    ++stored[o["inv_id"].get<std::string>()];
  EXPECT_EQ(stored.size(), static_cast<size_t>(kRounds * kOrders));
  for (auto &[invoice, count] : stored)
    EXPECT_EQ(count, 1) << invoice;
  Books after = books();
  EXPECT_EQ(after.stock, kStock - kRounds * kOrders);
  EXPECT_EQ(after.dues, due);
  EXPECT_EQ(after.drawer, cash);
}

// Every terminal's sale carries the same client number: each gets a suffix of its own, and the
// product, the customer's due and the drawer move by exactly the sales made.
TEST_F(TwoInstancesTest, ConcurrentSalesKeepNumbersStockDuesAndDrawerExact) {
  // Eight threads of 12 sales make 96. Each thread has four credit sales, so the totals are 19200
  // owed and 76800 in cash.
  constexpr int kThreads = 4, kSales = 12;
  std::mutex mutex;
  std::vector<std::string> numbers;
  std::atomic<int64_t> due{0}, cash{0};
  at_once(kThreads, [&](const std::string &api, int thread) {
    for (int n = 0; n < kSales; ++n) {
      // Distinct sales (another time each) under one client invoice number.
      std::string time = std::to_string(thread) + ":" + std::to_string(n);
      Reply r = call("POST", api + "/v1/vendor/pos/checkout", sale_number("INV-SAME-0001", n, time),
                     token_);
      // Inside the lambda a failure ends only this thread's work; the count of numbers checked
      // after the join then falls short as well.
      ASSERT_EQ(r.status, 200) << r.raw;
      due += n % 3 == 0 ? 600 : 0;
      cash += n % 3 == 0 ? 400 : 1000;
      std::lock_guard lock(mutex);
      numbers.push_back(r.body["order"]["inv_id"]);
    }
  });
  const size_t sales = 2 * kThreads * kSales;
  ASSERT_EQ(numbers.size(), sales);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), sales);
  // A search limited to position 0 tests the beginning: whatever suffix was added, the client's
  // number stays in front.
  for (const std::string &number : numbers)
    EXPECT_EQ(number.rfind("INV-SAME-0001", 0), 0u) << number;
  EXPECT_EQ(stored_orders().size(), sales);
  Books after = books();
  EXPECT_EQ(after.stock, kStock - static_cast<double>(sales));
  EXPECT_EQ(after.dues, due.load());
  EXPECT_EQ(after.drawer, cash.load());
}

TEST_F(TwoInstancesTest, AReferencedWriteSentToBothAtOnceIsAppliedOnce) {
  // Ten teas wholly on credit give a due of 100 and put nothing in the drawer, so the drawer later
  // holds the collected payments alone.
  ASSERT_EQ(call("POST", instances_[0] + "/v1/vendor/pos/checkout",
                 sale("INV-OWED", 100, json::array({json::array({product_, 10, 10})}),
                      {{"paid", 0}, {"due", 100}, {"customer_id", customer_}}),
                 token_)
                .status,
            200);
  constexpr int kPayments = 8;
  for (int i = 0; i < kPayments; ++i) {
    json payment = {{"amount", 5}, {"client_ref", "DUE-twin-" + std::to_string(i)}};
    std::array<Reply, 2> replies;
    at_once(1, [&](const std::string &api, int k) {
      replies[k] =
          call("POST", api + "/v1/vendor/customers/" + std::to_string(customer_) + "/collect-due",
               payment, token_);
    });
    // Either instance may win, so the answers are compared with each other and not with a fixed
    // status, beyond being a 2xx.
    ASSERT_EQ(replies[0].status, replies[1].status) << replies[0].raw << replies[1].raw;
    EXPECT_EQ(replies[0].status / 100, 2) << replies[0].raw;
    EXPECT_EQ(replies[0].body, replies[1].body);
  }
  Books after = books();
  // Eight payments of 5 collect 40: 6000 minor units stay owed and 4000 are in the drawer. A
  // payment applied twice would shift both.
  EXPECT_EQ(after.dues, (100 - 5 * kPayments) * 100);
  EXPECT_EQ(after.drawer, 5 * kPayments * 100);
}

} // namespace
} // namespace vesk::cloud::testing
