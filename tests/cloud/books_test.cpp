// The store's books: cash entries and due collections against the tables of cases that the
// terminal's local engine is tested with too, the register's filters and sums, and a due payment
// whose online answer was lost and whose queued copy arrives later.
#include <fstream>
#include <sstream>

#include "api/clock.h"
#include "cloud_fixture.h"
#include "options.h"
#include "seed/bootstrap.h"

namespace vesk::cloud::testing {
namespace {

// Checks the money side of a store: drawer, customer dues, order register and seeded history. The
// case tables are JSON files in a directory fixed at build time, and a file that cannot be read
// makes the parse throw. For each case BooksTest brings the store to the stated balance and due
// through the API, sends the case's request, then reads the figures back from the listing routes,
// so a refused request is also shown to have changed nothing it should not. The later tests check
// that separate routes report the same sums.
json shared_cases(const std::string &file) {
  std::ifstream in(std::string(VESK_TEST_CASES_DIR) + "/" + file);
  return json::parse(in)["cases"];
}

// The first message of `errors`, as the terminal shows it.
std::string first_error(const json &body) {
  // Kept in a local because value() returns a copy; calling items() on the temporary would leave
  // the loop running over a destroyed object.
  const json errors = body.value("errors", json::object());
  // The return ends the loop in its first pass. A body without field errors falls through to its
  // "message".
  for (const auto &[field, messages] : errors.items())
    return messages.at(0);
  return body.value("message", "");
}

class BooksTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }

  // Asks the service on each call, so it gives the balance as the service now has it and not what
  // an earlier write answered.
  double drawer() {
    return call("GET", "/v1/vendor/transactions", nullptr, shop.token)
        .body["summary"]["current_balance"];
  }
  // Empties the drawer (a cash out never takes it below 0), then puts `amount` in.
  void set_drawer(double amount) {
    // The amount is far above what the tests put in, so this empties the drawer whatever an
    // earlier case left in it.
    call("POST", "/v1/vendor/transactions",
         {{"type", "out"}, {"amount", 1e12}, {"reason", "Empty the drawer"}}, shop.token);
    if (amount > 0)
      call("POST", "/v1/vendor/transactions",
           {{"type", "in"}, {"amount", amount}, {"reason", "Float"}}, shop.token);
    // A failed ASSERT leaves just this helper; the calling test goes on and reports its own
    // failures too.
    ASSERT_EQ(drawer(), amount);
  }
  // A customer owing `due` from a credit sale.
  int64_t customer_owing(double due, const std::string &phone) {
    int64_t id =
        call("POST", "/v1/vendor/customers", {{"name", "Asha"}, {"phone", phone}}, shop.token)
            .body["customer"]["id"];
    if (due > 0) {
      // A sale line is product, quantity and price, so one of "0" at `due` makes the whole total a
      // debt with nothing paid. The phone in the invoice number keeps the numbers of different
      // customers apart.
      Reply r = call("POST", "/v1/vendor/pos/checkout",
                     sale("INV-DUE-" + phone, due, json::array({json::array({"0", 1, due})}),
                          {{"paid", 0},
                           {"due", due},
                           {"payment_method", "Due"},
                           {"customer_id", id},
                           {"customer_phone", phone}}),
                     shop.token);
      EXPECT_EQ(r.status, 200) << r.raw;
    }
    return id;
  }
  double due_of(int64_t id) {
    Reply list = call("GET", "/v1/vendor/customers", nullptr, shop.token);
    for (const json &c : list.body["customers"])
      if (c["id"] == id)
        return c["total_due"];
    // -1 marks a customer missing from the list, so that it is not mistaken for one who owes 0.
    return -1;
  }

  StoreAccount shop;
};

TEST_F(BooksTest, CashEntriesFollowTheSharedCases) {
  for (const json &c : shared_cases("cash_drawer.json")) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // The cases share one store, so each has to set its own starting balance.
    set_drawer(c["balance_before"]);
    Reply r = call("POST", "/v1/vendor/transactions", c["body"], shop.token);
    if (c["accepted"]) {
      ASSERT_EQ(r.status, 201) << r.raw;
      EXPECT_EQ(r.body["current_balance"], c["balance_after"]);
      // Compares the fields the case names; the entry in the answer may hold others.
      for (const auto &[field, value] : c["entry"].items())
        EXPECT_EQ(r.body["transaction"][field], value) << field;
    } else {
      EXPECT_EQ(r.status, 422) << r.raw;
      EXPECT_EQ(first_error(r.body), c["message"]);
    }
    // Checked for refused entries too, where it shows that the refusal left the balance as the
    // case says.
    EXPECT_EQ(drawer(), c["balance_after"]);
  }
}

TEST_F(BooksTest, DueCollectionsFollowTheSharedCases) {
  int n = 0;
  for (const json &c : shared_cases("due_collection.json")) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // Gives the phones 9000000010, 9000000011 and so on, so that each case has a customer of its
    // own. The drawer is set after the credit sale, which keeps the sale from affecting the
    // starting balance.
    int64_t customer = customer_owing(c["due_before"], "90000000" + std::to_string(10 + n++));
    set_drawer(c["balance_before"]);
    Reply r = call("POST", "/v1/vendor/customers/" + std::to_string(customer) + "/collect-due",
                   c["body"], shop.token);
    if (c["accepted"]) {
      ASSERT_EQ(r.status, 200) << r.raw;
      EXPECT_EQ(r.body["customer"]["total_due"], c["due_after"]);
    } else {
      EXPECT_EQ(r.status, 422) << r.raw;
      EXPECT_EQ(first_error(r.body), c["message"]);
    }
    EXPECT_EQ(due_of(customer), c["due_after"]);
    EXPECT_EQ(drawer(), c["balance_after"]);
  }
}

// The terminal sends the payment with its "DUE-" reference; the answer is lost; the terminal
// keeps the payment queued and sends it again with the same reference.
TEST_F(BooksTest, AQueuedDuePaymentWhoseOnlineAnswerWasLostIsAppliedOnce) {
  int64_t customer = customer_owing(250, "9000000099");
  std::string path = "/v1/vendor/customers/" + std::to_string(customer) + "/collect-due";
  json payment = {{"amount", 100},
                  {"payment_method", "Cash"},
                  {"note", "Part"},
                  {"client_ref", "DUE-1760000000000_ab12cd"}};
  Reply online = call("POST", path, payment, shop.token);
  ASSERT_EQ(online.status, 200) << online.raw;
  // The same client_ref marks this as the same payment, so the answer must equal the first one in
  // full, with the due as it stood then.
  Reply queued = call("POST", path, payment, shop.token);
  EXPECT_EQ(queued.status, 200);
  EXPECT_EQ(queued.body, online.body);
  // 250 - 100 = 150; applied twice it would be 50. The credit sale brought in no cash, so the
  // drawer holds the one payment of 100.
  EXPECT_EQ(due_of(customer), 150);
  EXPECT_EQ(drawer(), 100);
  Reply ledger = call("GET", "/v1/vendor/customers/" + std::to_string(customer) + "/ledger",
                      nullptr, shop.token);
  EXPECT_EQ(ledger.body["payments"].size(), 1u);
  EXPECT_EQ(ledger.body["orders"].size(), 1u);
}

TEST_F(BooksTest, TheRegisterListsNewestFirstAndSumsEveryOrderItMatches) {
  auto sell = [&](const std::string &invoice, double amount, const json &extra) {
    Reply r = call("POST", "/v1/vendor/pos/checkout",
                   sale(invoice, amount, json::array({json::array({"0", 1, amount})}), extra),
                   shop.token);
    ASSERT_EQ(r.status, 200) << r.raw;
  };
  // Today by the service's clock, which the dashboard reads.
  const std::string today = api::clock::date_at(now_->load());
  // Dated apart from the two sales of today, so that the date filter and the dashboard's figure
  // for today have something to leave out.
  sell("INV-0001-000001", 100, {{"date", "2026-03-01"}, {"created_at", "2026-03-01T09:00:00Z"}});
  sell("INV-0001-000002", 40.5,
       {{"date", today},
        {"created_at", today + "T08:00:00Z"},
        {"customer_name", "Ravi Kumar"},
        {"customer_phone", "9000000002"},
        {"paid", 10.5},
        {"due", 30},
        {"payment_method", "Due"}});
  sell("INV-0001-000003", 60, {{"date", today}, {"created_at", today + "T09:00:00Z"}});

  struct Case {
    const char *query;
    std::vector<std::string> invoices; // newest first
    double amount, paid, due;
  };
  // Without a filter the sums are 100 + 40.5 + 60 = 200.5 in amount, 100 + 10.5 + 60 = 170.5 paid
  // and 30 due. The search ignores case and matches part of a name, phone or invoice number:
  // 0000002 occurs in Ravi's phone but in no invoice number, which has one zero fewer.
  const Case cases[] = {
      {"", {"INV-0001-000003", "INV-0001-000002", "INV-0001-000001"}, 200.5, 170.5, 30},
      {"?status=Due", {"INV-0001-000002"}, 40.5, 10.5, 30},
      {"?status=Paid", {"INV-0001-000003", "INV-0001-000001"}, 160, 160, 0},
      {"?search=RAVI", {"INV-0001-000002"}, 40.5, 10.5, 30},
      {"?search=0000002", {"INV-0001-000002"}, 40.5, 10.5, 30},
      {"?search=000003", {"INV-0001-000003"}, 60, 60, 0},
      {"?date=2026-03-01", {"INV-0001-000001"}, 100, 100, 0},
      {"?date=2026-03-02", {}, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    Reply r = call("GET", std::string("/v1/vendor/orders") + c.query, nullptr, shop.token);
    ASSERT_EQ(r.status, 200) << r.raw;
    std::vector<std::string> listed;
    for (const json &o : r.body["orders"]["data"])
      listed.push_back(o["inv_id"]);
    // Compares the order as well as the contents, which is how newest first is checked.
    EXPECT_EQ(listed, c.invoices);
    EXPECT_EQ(r.body["summary"]["orders"], c.invoices.size());
    EXPECT_EQ(r.body["summary"]["total_amount"], c.amount);
    EXPECT_EQ(r.body["summary"]["total_paid"], c.paid);
    EXPECT_EQ(r.body["summary"]["total_due"], c.due);
  }
  // The status filter is exact about case, unlike the search, and refuses an unknown value instead
  // of listing nothing.
  Reply bad = call("GET", "/v1/vendor/orders?status=paid", nullptr, shop.token);
  EXPECT_EQ(bad.status, 422);
  EXPECT_EQ(first_error(bad.body), "The status must be Paid or Due.");

  // The dashboard's sales of today are the register's sum for today's date.
  json metrics = call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"];
  Reply day = call("GET", "/v1/vendor/orders?date=" + today, nullptr, shop.token);
  // Both should come to 40.5 + 60 = 100.5; the March sale counts in total_sales below.
  EXPECT_EQ(metrics["today_sales"], day.body["summary"]["total_amount"]);
  EXPECT_EQ(metrics["total_sales"], 200.5);
}

TEST_F(BooksTest, CashSalesAreDrawerEntriesAndTheBalanceIsTheCloudsFigureEverywhere) {
  // No payment details are passed, so this relies on sale() building a fully paid cash sale by
  // default.
  Reply r =
      call("POST", "/v1/vendor/pos/checkout",
           sale("INV-0001-000009", 120, json::array({json::array({"0", 1, 120})})), shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;
  call("POST", "/v1/vendor/transactions", {{"type", "out"}, {"amount", 20}, {"reason", "Tea"}},
       shop.token);
  Reply cash = call("GET", "/v1/vendor/transactions?type=in", nullptr, shop.token);
  ASSERT_EQ(cash.body["transactions"]["data"].size(), 1u);
  EXPECT_EQ(cash.body["transactions"]["data"][0]["reason"], "POS Sale INV-0001-000009");
  // An entry keeps the balance as it stood right after it, 120, although 20 has gone out since.
  EXPECT_EQ(cash.body["transactions"]["data"][0]["balance"], 120);
  EXPECT_EQ(cash.body["summary"]["current_balance"], 100);
  EXPECT_EQ(cash.body["summary"]["total_cash_in"], 120);
  // The type=in filter narrows the list but not the summary, which still counts the 20 paid out.
  EXPECT_EQ(cash.body["summary"]["total_cash_out"], 20);
  EXPECT_EQ(call("GET", "/v1/vendor/transactions?search=TEA", nullptr, shop.token)
                .body["transactions"]["total"],
            1);
  EXPECT_EQ(
      call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"]["current_balance"],
      100);
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).body["store"]["balance"], 100);
}

TEST(SeedOptionsTest, AHistoryOfOrdersAndCustomersGoesWithTheDemoStore) {
  auto parsed =
      parse_options({"--seed-demo", "100", "--seed-orders", "50000", "--seed-customers", "20000"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).seed_orders, 50000);
  EXPECT_EQ(std::get<Options>(parsed).seed_customers, 20000);
  // The history sizes need --seed-demo beside them, and a negative size is refused. A refusal is
  // the variant's string alternative.
  const std::vector<std::vector<std::string>> bad = {
      {"--seed-orders", "10"}, {"--seed-demo", "5", "--seed-customers", "-1"}};
  for (const auto &args : bad)
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_options(args))) << args.back();
}

// The seeded books add up: every due comes from a credit sale, every drawer movement is a cash
// sale's entry.
TEST_F(CloudTest, TheDemoHistoryAddsUp) {
  std::ostringstream log;
  // Asks for a history of 300 orders and 40 customers. The 35 orders and 5 customers added in the
  // expectations below are what the demo store has besides that history.
  seed::ensure_demo_store(*db_, {"demo@shop.test", std::string("demo-pass")}, 20, log, {300, 40});
  std::string token =
      call("POST", "/v1/auth/login", {{"email", "demo@shop.test"}, {"password", "demo-pass"}})
          .body["token"];
  // per_page=1 shortens the page to one order; the total and the summary still cover all of them.
  Reply orders = call("GET", "/v1/vendor/orders?per_page=1", nullptr, token);
  EXPECT_EQ(orders.body["orders"]["total"], 300 + 35);
  EXPECT_EQ(orders.body["orders"]["data"][0]["inv_id"].get<std::string>().rfind("INV-DEMO-", 0),
            0u);
  Reply customers = call("GET", "/v1/vendor/customers", nullptr, token);
  EXPECT_EQ(customers.body["summary"]["total_customers"], 5 + 40);
  // The dues on the customers and the dues on the orders are reached by different routes and must
  // agree.
  EXPECT_EQ(customers.body["summary"]["total_outstanding_due"],
            orders.body["summary"]["total_due"]);
  json cash = call("GET", "/v1/vendor/transactions", nullptr, token).body["summary"];
  EXPECT_GT(cash["current_balance"].get<double>(), 0);
  // Nothing was paid out, so the balance has to equal the cash taken in.
  EXPECT_EQ(cash["current_balance"], cash["total_cash_in"]);
  EXPECT_EQ(cash["total_cash_out"], 0);
}

} // namespace
} // namespace vesk::cloud::testing
