// Customers, due collection, ledger and reminders; the cash drawer.
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Drives the customer, due collection, ledger, reminder and cash drawer endpoints over HTTP with
// the store owner's token. Before each test the setup registers a store, adds one customer and
// puts a wholly unpaid sale of 300 on that customer's account. The tests therefore start with one
// debtor and no cash from sales, and their expected counts and sums include that customer.
// Customer calls build on the path prepared in the setup.
class CustomersTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    Reply made = call("POST", "/v1/vendor/customers",
                      {{"name", "Asha Verma"},
                       {"phone", "+91 98765-00001"},
                       {"email", ""},
                       {"address", "Lane 4"}},
                      shop.token);
    // The id is needed before the sale below, which names the customer it is charged to, and it
    // forms the path used by the tests.
    customer = made.body["customer"]["id"];
    path = "/v1/vendor/customers/" + std::to_string(customer);
    call("POST", "/v1/vendor/pos/checkout",
         sale("INV-0001-000010", 300, json::array({json::array({"0", 1, 300})}),
              {{"paid", 0},
               {"due", 300},
               {"payment_method", "Due"},
               {"customer_id", customer},
               {"customer_name", "Asha Verma"},
               {"customer_phone", "+91 98765-00001"}}),
         shop.token);
  }
  StoreAccount shop;
  int64_t customer = 0;
  std::string path;
};

TEST_F(CustomersTest, CollectingADueLowersItRecordsThePaymentAndFillsTheDrawer) {
  Reply r = call("POST", path + "/collect-due",
                 {{"amount", 120.5}, {"payment_method", "Cash"}, {"note", "Part"}}, shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;
  // 300 owed less 120.5 collected leaves 179.5.
  EXPECT_EQ(r.body["customer"]["total_due"], 179.5);
  EXPECT_EQ(
      r.body["whatsapp_url"].get<std::string>().rfind("https://chat.example/919876500001?text=", 0),
      0u);

  Reply ledger = call("GET", path + "/ledger", nullptr, shop.token);
  ASSERT_EQ(ledger.body["orders"].size(), 1u);
  EXPECT_EQ(ledger.body["orders"][0]["inv_id"], "INV-0001-000010");
  // The order keeps the due it was sold with; the collection is a separate payment entry and does
  // not rewrite the order. Ledger amounts are strings with two decimals, unlike the numbers in the
  // customer's total.
  EXPECT_EQ(ledger.body["orders"][0]["due"], "300.00");
  ASSERT_EQ(ledger.body["payments"].size(), 1u);
  EXPECT_EQ(ledger.body["payments"][0]["amount"], "120.50");
  EXPECT_EQ(ledger.body["payments"][0]["note"], "Part");

  Reply cash = call("GET", "/v1/vendor/transactions?type=in", nullptr, shop.token);
  // The setup's sale brought in no cash, so the drawer holds just the 120.5 collected here.
  EXPECT_EQ(cash.body["summary"]["current_balance"], 120.5);
  EXPECT_EQ(cash.body["transactions"]["data"][0]["amount"], 120.5);

  // Collecting more than is owed leaves nothing owed, never a negative due.
  call("POST", path + "/collect-due", {{"amount", "500"}, {"payment_method", "UPI"}}, shop.token);
  // 500 was offered against the remaining 179.5, so the due stops at 0 and the customer drops out
  // of the has_due list.
  EXPECT_EQ(
      call("GET", "/v1/vendor/customers?has_due=1", nullptr, shop.token).body["customers"].size(),
      0u);
  EXPECT_EQ(call("POST", path + "/collect-due", {{"amount", 0}}, shop.token).status, 422);
}

TEST_F(CustomersTest, ReminderUsesTheStoresTemplate) {
  // The template must be saved before the reminder is requested, because the link's text is made
  // from it.
  call("PUT", "/v1/vendor/settings/whatsapp",
       {{"whatsapp_enabled", true},
        {"whatsapp_provider", "web"},
        {"whatsapp_api_url", ""},
        {"whatsapp_api_token", ""},
        {"whatsapp_invoice_msg", "Bill {inv_id}"},
        {"whatsapp_reminder_msg", "Hi {customer_name}, {currency} {due_amount} at {store_name}"}},
       shop.token);
  Reply r = call("GET", path + "/whatsapp-reminder", nullptr, shop.token);
  ASSERT_EQ(r.status, 200);
  // The phone "+91 98765-00001" is reduced to its digits, and the filled-in text is
  // percent-encoded: %E2%82%B9 is the rupee sign in UTF-8 and %2C a comma.
  EXPECT_EQ(r.body["whatsapp_url"],
            "https://chat.example/"
            "919876500001?text=Hi%20Asha%20Verma%2C%20%E2%82%B9%20300.00%20at%20Corner%20Shop");
}

TEST_F(CustomersTest, ListSearchesAndSummarises) {
  // Adds a second customer who owes nothing, so the total count (2) and the count with dues (1)
  // must differ.
  call("POST", "/v1/vendor/customers", {{"name", "Ravi"}, {"phone", "9000000002"}}, shop.token);
  Reply all = call("GET", "/v1/vendor/customers", nullptr, shop.token);
  EXPECT_EQ(all.body["customers"].size(), 2u);
  EXPECT_EQ(all.body["summary"]["total_customers"], 2);
  EXPECT_EQ(all.body["summary"]["customers_with_due"], 1);
  EXPECT_EQ(all.body["summary"]["total_outstanding_due"], 300);
  // The search text is the end of Ravi's number and occurs nowhere in Asha's, so a match inside
  // the phone number finds exactly one customer.
  EXPECT_EQ(call("GET", "/v1/vendor/customers?search=00000002", nullptr, shop.token)
                .body["customers"]
                .size(),
            1u);
  EXPECT_EQ(call("POST", "/v1/vendor/customers", {{"phone", "1"}}, shop.token).status, 422);
}

// The ledger needs a customer who owes money or has sales; only the administrator deletes.
TEST_F(CustomersTest, DeletingACustomerKeepsTheBooksWhole) {
  int64_t paid_up =
      call("POST", "/v1/vendor/customers", {{"name", "Ravi"}, {"phone", "9000000003"}}, shop.token)
          .body["customer"]["id"];
  // This sale names no due, unlike the one in the setup, so the refusal for this customer rests on
  // having a sale and not on owing money.
  call("POST", "/v1/vendor/pos/checkout",
       sale("INV-0001-000011", 50, json::array({json::array({"0", 1, 50})}),
            {{"customer_id", paid_up}}),
       shop.token);
  int64_t fresh =
      call("POST", "/v1/vendor/customers", {{"name", "Meera"}}, shop.token).body["customer"]["id"];
  Reply staff = call("POST", "/v1/vendor/staffs",
                     {{"name", "Ravi"}, {"email", "cashier@shop.test"}, {"password", "cash-pass"}},
                     shop.token);
  std::string cashier =
      call("POST", "/v1/auth/login", {{"email", "cashier@shop.test"}, {"password", "cash-pass"}})
          .body["token"];
  auto remove = [&](int64_t id, const std::string &token) {
    return call("DELETE", "/v1/vendor/customers/" + std::to_string(id), nullptr, token);
  };
  struct Case {
    const char *name;
    int64_t id;
    std::string token;
    long status;
  };
  // The order matters: the cashier tries the fresh customer before the owner deletes it. The other
  // way round, the cashier's call would aim at a customer who is already gone.
  const Case cases[] = {{"owes money", customer, shop.token, 409},
                        {"has a paid sale", paid_up, shop.token, 409},
                        {"a cashier", fresh, cashier, 403},
                        {"nothing in the books", fresh, shop.token, 200}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reply r = remove(c.id, c.token);
    EXPECT_EQ(r.status, c.status) << r.raw;
    if (c.status == 409) {
      EXPECT_EQ(r.body["message"], "This customer has dues or sales and cannot be deleted.");
    }
  }
  // Of the three customers only the fresh one was deleted, so the two refused deletions left
  // theirs in place.
  EXPECT_EQ(call("GET", "/v1/vendor/customers", nullptr, shop.token).body["customers"].size(), 2u);
  Reply ledger = call("GET", path + "/ledger", nullptr, shop.token);
  EXPECT_EQ(ledger.body["orders"].size(), 1u);
}

// A cash out larger than the drawer empties it and is recorded whole, as the terminal records
// it offline, so the terminal's entry is never refused when it arrives.
TEST_F(CustomersTest, CashOutLargerThanTheDrawerEmptiesItAndKeepsItsAmount) {
  // The amount is sent as a string here and as a number below; both forms are accepted.
  Reply in = call("POST", "/v1/vendor/transactions",
                  {{"type", "in"}, {"amount", "500"}, {"reason", "Opening cash"}}, shop.token);
  ASSERT_EQ(in.status, 201) << in.raw;
  EXPECT_EQ(in.body["current_balance"], 500);
  Reply out = call("POST", "/v1/vendor/transactions",
                   {{"type", "out"}, {"amount", 120}, {"reason", "Tea"}}, shop.token);
  EXPECT_EQ(out.body["current_balance"], 380);
  Reply too_much = call("POST", "/v1/vendor/transactions",
                        {{"type", "out"}, {"amount", 1000}, {"reason", "Rent"}}, shop.token);
  EXPECT_EQ(too_much.status, 201) << too_much.raw;
  // 1000 is taken from a drawer holding 380: the balance stops at 0, while the entry keeps the
  // full 1000.
  EXPECT_EQ(too_much.body["current_balance"], 0);
  EXPECT_EQ(too_much.body["transaction"]["amount"], 1000);
  EXPECT_EQ(call("POST", "/v1/vendor/transactions",
                 {{"type", "sideways"}, {"amount", 1}, {"reason", "x"}}, shop.token)
                .status,
            422);
  // The search narrows the listed entries to "Opening cash", but the summary still covers the
  // whole drawer.
  Reply list = call("GET", "/v1/vendor/transactions?search=open", nullptr, shop.token);
  EXPECT_EQ(list.body["transactions"]["total"], 1);
  EXPECT_EQ(list.body["summary"]["total_cash_in"], 500);
  // 120 + 1000 = 1120, with the larger amount counted whole. Cash in less cash out is then -620
  // while the balance is 0, so the balance cannot be worked out from these two totals.
  EXPECT_EQ(list.body["summary"]["total_cash_out"], 1120);
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).body["store"]["balance"], 0);
}

} // namespace
} // namespace vesk::cloud::testing
