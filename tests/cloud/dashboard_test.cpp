// The dashboard's figures: "today" is the date in the service's time zone, a store sees only its
// own sales, and the sales and drawer figures agree with the orders list and the cash page.
#include <cstdlib>
#include <ctime>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

struct MidnightCase {
  const char *zone;
  int64_t now;        // the service's clock, seconds since the epoch
  double today_sales; // of the sales below, those dated the zone's date at `now`
  int64_t today_orders;
};

void PrintTo(const MidnightCase &c, std::ostream *out) { *out << c.zone << " at " << c.now; }

// Sales on both sides of midnight in the zones below: 23:50 on the 15th, 00:20 and 09:05 on the
// 16th, as the counter dates them.
constexpr int64_t k19hUtcOn15th = 1797361200; // 2026-12-15T19:00:00Z: the 16th in India
constexpr int64_t k03hUtcOn16th = 1797390000; // 2026-12-16T03:00:00Z: the 15th in New York

class DashboardTest : public CloudTest, public ::testing::WithParamInterface<MidnightCase> {
protected:
  void SetUp() override {
    const char *zone = std::getenv("TZ");
    saved_zone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    setenv("TZ", GetParam().zone, 1);
    tzset();
    CloudTest::SetUp();
    now_->store(GetParam().now);
  }
  void TearDown() override {
    CloudTest::TearDown();
    if (saved_zone_)
      setenv("TZ", saved_zone_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // One line of one unit of the store's product at the sale's amount, paid in cash.
  void sell(const StoreAccount &shop, const std::string &invoice, double amount,
            const std::string &date, const std::string &time) {
    if (!products_.count(shop.store_id))
      products_[shop.store_id] =
          add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 100}});
    json lines = json::array({json::array({products_[shop.store_id], 1, amount})});
    Reply sold = call("POST", "/v1/vendor/pos/checkout",
                      sale(invoice, amount, lines, {{"date", date}, {"time", time}}), shop.token);
    ASSERT_EQ(sold.status, 200) << sold.raw;
  }

  std::optional<std::string> saved_zone_;
  std::map<int64_t, int64_t> products_; // store id -> its product
};

TEST_P(DashboardTest, CountsTodayInTheServiceTimeZoneAndOnlyTheStoresOwnSales) {
  StoreAccount shop = register_store("owner@shop.test");
  StoreAccount other = register_store("owner@other.test", "Other Shop");
  sell(shop, "INV-0001-000001", 100, "2026-12-15", "23:50");
  sell(shop, "INV-0001-000002", 40, "2026-12-16", "00:20");
  sell(shop, "INV-0001-000003", 2.55, "2026-12-16", "09:05");
  sell(other, "INV-0002-000001", 1000, "2026-12-15", "23:55");
  sell(other, "INV-0002-000002", 1000, "2026-12-16", "00:05");

  Reply answer = call("GET", "/v1/vendor/dashboard", nullptr, shop.token);
  ASSERT_EQ(answer.status, 200) << answer.raw;
  const json &m = answer.body["metrics"];
  EXPECT_EQ(m["today_sales"], GetParam().today_sales);
  EXPECT_EQ(m["today_orders"], GetParam().today_orders);
  EXPECT_EQ(m["total_sales"], 142.55);
  EXPECT_EQ(m["total_orders"], 3);
  EXPECT_EQ(m["total_products"], 1);
  EXPECT_EQ(m["total_staffs"], 1);
  EXPECT_EQ(m["current_balance"], 142.55);
}

INSTANTIATE_TEST_SUITE_P(AcrossMidnight, DashboardTest,
                         ::testing::Values(MidnightCase{"Asia/Kolkata", k19hUtcOn15th, 42.55, 2},
                                           MidnightCase{"America/New_York", k03hUtcOn16th, 100, 1},
                                           MidnightCase{"UTC", k19hUtcOn15th, 100, 1}),
                         [](const auto &info) {
                           std::string name = info.param.zone;
                           for (char &c : name)
                             if (c == '/')
                               c = '_';
                           return name;
                         });

using DashboardAgreementTest = DashboardTest;

// The figures the owner compares: the dashboard against the sales register and the cash page.
TEST_P(DashboardAgreementTest, SalesAndDrawerFiguresMatchTheOtherPages) {
  StoreAccount shop = register_store("owner@shop.test");
  sell(shop, "INV-0001-000001", 100, "2026-12-15", "23:50");
  sell(shop, "INV-0001-000002", 40.1, "2026-12-16", "00:20");
  Reply out = call("POST", "/v1/vendor/transactions",
                   {{"type", "out"}, {"amount", 30}, {"reason", "Change float"}}, shop.token);
  ASSERT_EQ(out.status, 201) << out.raw;

  json m = call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"];
  json all = call("GET", "/v1/vendor/orders", nullptr, shop.token).body["summary"];
  json today = call("GET", "/v1/vendor/orders?date=2026-12-16", nullptr, shop.token).body["summary"];
  json cash = call("GET", "/v1/vendor/transactions", nullptr, shop.token).body["summary"];
  EXPECT_EQ(m["total_sales"], all["total_amount"]);
  EXPECT_EQ(m["total_orders"], all["orders"]);
  EXPECT_EQ(m["today_sales"], today["total_amount"]);
  EXPECT_EQ(m["today_sales"], 40.1);
  EXPECT_EQ(m["current_balance"], cash["current_balance"]);
  EXPECT_EQ(m["current_balance"], 110.1);
}

INSTANTIATE_TEST_SUITE_P(India, DashboardAgreementTest,
                         ::testing::Values(MidnightCase{"Asia/Kolkata", k19hUtcOn15th, 0, 0}));

} // namespace
} // namespace vesk::cloud::testing
