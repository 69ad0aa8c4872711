// Money: kept as whole minor units, sums that never drift, sales whose amounts must agree, and
// the conversion of a database written with decimal amounts.

#include "cloud_fixture.h"
#include "test_database.h"
#include "storage/customers.h"
#include "storage/orders.h"
#include "storage/products.h"
#include "storage/stores.h"

namespace vesk::cloud::testing {
namespace {

// Every test starts with one registered store and one product priced at 10 with 100 in stock; the
// store comes first because add_product needs its account. Tests post sales with the store's
// token, then read totals back through metrics() or straight from storage. API amounts are
// decimals, while storage holds hundredths, so 0.9 in a reply is 90 in a row.
class MoneyTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    tea = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 100}});
  }
  json metrics() {
    return call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"];
  }
  StoreAccount shop;
  int64_t tea = 0;
};

TEST_F(MoneyTest, CheckoutWhoseAmountsDisagreeIsRefusedAndChangesNothing) {
  // One line of product 1, quantity 2 at price 10, which makes the 20 that sale() is given below.
  // Each case then breaks this agreeing order through its changes.
  json line = json::array({json::array({1, 2, 10})});
  struct Case {
    const char *name;
    json changes;
    const char *field;
  };
  // The numbers isolate one fault each. Paid 20 plus due 5 is 25 against an amount of 20, and 10
  // plus 5 is only 15. Paid -5 with due 25 still adds up to 20, so only the sign can be refused.
  // The text 1e307 fits a double, but multiplying it by 100 overflows to infinity.
  const Case cases[] = {
      {"paid and due above the amount", {{"paid", 20}, {"due", 5}}, "paid"},
      {"paid and due below the amount", {{"paid", 10}, {"due", 5}}, "paid"},
      {"due above the amount", {{"paid", 0}, {"due", 30}, {"amount", 20}}, "paid"},
      {"lines above the bill", {{"bill_amount", 15}, {"amount", 15}, {"paid", 15}}, "bill_amount"},
      {"discount above the bill", {{"discount", 25}}, "discount"},
      {"negative paid", {{"paid", -5}, {"due", 25}}, "paid"},
      {"amount too large", {{"amount", 1e13}, {"paid", 1e13}}, "amount"},
      {"amount as huge text", {{"amount", "1e307"}}, "amount"},
      {"amount as Infinity text", {{"amount", "Infinity"}}, "amount"},
      {"amount as NaN text", {{"amount", "NaN"}}, "amount"},
      {"amount of the wrong type", {{"amount", json::array({20})}}, "amount"},
      {"amount missing", {{"amount", nullptr}}, "amount"},
      {"negative price",
       {{"items", json::array({{{"product_id", 1}, {"quantity", 1}, {"price", -1}}})}},
       "items"},
      {"zero quantity",
       {{"items", json::array({{{"product_id", 1}, {"quantity", 0}, {"price", 1}}})}},
       "items"},
      {"huge quantity",
       {{"items", json::array({{{"product_id", 1}, {"quantity", 1e300}, {"price", 1}}})}},
       "items"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // All cases can share one invoice number because none of them should be stored.
    json order = sale("INV-0001-000001", 20, line, c.changes);
    Reply r = call("POST", "/v1/vendor/pos/checkout", order, shop.token);
    EXPECT_EQ(r.status, 422) << r.raw;
    // The field is checked as well as the status, since a 422 for some unrelated reason would
    // otherwise pass.
    EXPECT_TRUE(r.body["errors"].contains(c.field)) << r.raw;
  }
  // Read after all the cases, so a single refused checkout that still counted an order or moved
  // the balance shows here.
  EXPECT_EQ(metrics()["total_orders"], 0);
  EXPECT_EQ(metrics()["current_balance"], 0);
}

TEST_F(MoneyTest, AmountsWithinHalfAMinorUnitAreAccepted) {
  struct Case {
    const char *name;
    json lines;
    json changes;
  };
  // 0.30000000000000004 and 0.3 both round to 30 minor units. The discount of 118 passes although
  // bill_amount is 100, because 18 percent tax brings the bill to 118. Three at 3.33 make 9.99,
  // which equals 5 paid plus 4.99 due.
  const Case cases[] = {
      // 0.1 + 0.2 as a browser adds it.
      {"binary fractions",
       json::array({json::array({tea, 1, 0.1}), json::array({tea, 1, 0.2})}),
       {{"bill_amount", 0.30000000000000004}, {"amount", 0.3}, {"paid", 0.3}}},
      {"a whole discount on a taxed bill",
       json::array({{{"product_id", tea}, {"quantity", 1}, {"price", 100}, {"tax_percent", 18}}}),
       {{"bill_amount", 100}, {"discount", 118}, {"amount", 0}, {"paid", 0}}},
      {"part paid, rest on credit",
       json::array({json::array({tea, 3, 3.33})}),
       {{"bill_amount", 9.99},
        {"amount", 9.99},
        {"paid", 5},
        {"due", 4.99},
        {"customer_phone", "9000000001"}}},
  };
  // These orders are accepted, so each needs its own invoice number; one digit keeps the last
  // group at six digits for up to ten cases.
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    json order = sale("INV-0001-00010" + std::to_string(n++), 0, json::array(), c.changes);
    order["items"] = json::array();
    // A line is either the short form of product, quantity and price, or a full object when it
    // needs more, such as tax_percent.
    for (const json &line : c.lines)
      order["items"].push_back(
          line.is_array() ? json{{"product_id", line[0]}, {"quantity", line[1]}, {"price", line[2]}}
                          : line);
    Reply r = call("POST", "/v1/vendor/pos/checkout", order, shop.token);
    EXPECT_EQ(r.status, 200) << r.raw;
  }
}

TEST_F(MoneyTest, TotalsOfManySmallAmountsNeverDrift) {
  json batch = json::array();
  // Starting the suffix at 10 keeps it two digits wide, giving 30 distinct numbers from 200010 to
  // 200039.
  for (int i = 0; i < 30; ++i)
    batch.push_back(sale("INV-0001-2000" + std::to_string(10 + i), 0.1,
                         json::array({json::array({tea, 1, 0.1})}),
                         {{"paid", 0.07}, {"due", 0.03}, {"customer_phone", "9000000002"}}));
  ASSERT_EQ(call("POST", "/v1/vendor/pos/sync-offline", {{"orders", batch}}, shop.token)
                .body["synced"]
                .size(),
            30u);
  json m = metrics();
  // Comparing the dumped text is exact, so an error in the last binary digit would fail. Thirty
  // times 0.1, 0.07 and 0.03 give 3, 2.1 and 0.9.
  EXPECT_EQ(m["total_sales"].dump(), "3");
  EXPECT_EQ(m["current_balance"].dump(), "2.1");
  EXPECT_EQ(m["total_dues"].dump(), "0.9");
  auto conn = db_->connection();
  auto customers = storage::list_customers(*conn, shop.store_id, {});
  // The shared phone number must lead to one customer, not thirty. Spending counts the full
  // amounts, 30 times 10, and not just the 210 paid.
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0].total_due, 90);
  EXPECT_EQ(customers[0].total_spent, 300);
}

// A database written before amounts were kept in minor units is converted when it is opened.
TEST(MoneyMigrationTest, DecimalAmountsBecomeMinorUnits) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("vesk-money-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = new_database(dir, "old.db");
  write_old_database(
      path, 1,
      "INSERT INTO stores (id, name, balance, created_at) VALUES (1, 'Old', 1234.5, 'x');"
      "INSERT INTO products (id, store_id, name, price, cost_price, created_at, updated_at) "
      "VALUES (1, 1, 'Tea', 10.1, 7.35, 'x', 'x');"
      "INSERT INTO customers (id, store_id, name, total_due, total_spent, created_at) "
      "VALUES (1, 1, 'Asha', 0.3, 100.07, 'x');"
      "INSERT INTO orders (id, store_id, inv_id, client_inv_id, bill_amount, discount, amount, "
      "paid, due, date, status, created_at) VALUES (1, 1, 'INV-1', 'INV-1', 10.1, 0.1, 10, 9.7, "
      "0.3, '2026-01-01', 'Due', 'x');");

  auto db = storage::open_database(path);
  {
    // The inner block ends this connection's life before the database is reset and its file
    // dropped.
    auto conn = db->connection();
    EXPECT_EQ(storage::store_balance(*conn, 1), 123450);
    auto product = storage::find_product(*conn, 1, 1);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->price, 1010);
    EXPECT_EQ(product->cost_price, 735);
    auto customer = storage::find_customer(*conn, 1, 1);
    ASSERT_TRUE(customer.has_value());
    EXPECT_EQ(customer->total_due, 30);
    EXPECT_EQ(customer->total_spent, 10007);
    auto order = storage::find_order(*conn, 1, 1);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->bill_amount, 1010);
    EXPECT_EQ(order->discount, 10);
    EXPECT_EQ(order->amount, 1000);
    // In binary, 9.7 times 100 comes out just under 970, so cutting off the fraction would give
    // 969. The converted order must still agree: 1010 less 10 is 1000, which is 970 plus 30.
    EXPECT_EQ(order->paid, 970);
    EXPECT_EQ(order->due, 30);
  }
  db.reset();
  drop_database(path);
  std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::cloud::testing
