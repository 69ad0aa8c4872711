// Terminal codes, and the offline upload's answer: what was stored under which number, what was
// refused and why.
#include "api/terminals.h"
#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// A code is the number in base 36, digits 0 to 9 then A to Z, padded with a zero to two
// characters: 35 gives 0Z, 1295 = 35 * 36 + 35 gives ZZ, and 1296 needs a third character.
TEST(TerminalCodeTest, CodesAreBase36WithTwoCharactersAtLeastAndNeverStartWithX) {
  struct Case {
    int64_t seq;
    const char *code;
  };
  const Case cases[] = {{1, "01"}, {2, "02"}, {35, "0Z"}, {36, "10"}, {1295, "ZZ"}, {1296, "100"}};
  for (const Case &c : cases)
    EXPECT_EQ(api::terminals::code_text(c.seq), c.code) << c.seq;
  EXPECT_EQ(api::terminals::skip_reserved(1187), 1187); // "WZ"
  // X is digit 33, so 1188 = 33 * 36 would read X0. skip_reserved jumps over the whole block to 34
  // * 36 = 1224, which is Y0. With three characters the block is 1296 numbers wide, so X05 moves
  // to Y00.
  EXPECT_EQ(api::terminals::code_text(api::terminals::skip_reserved(1188)), "Y0");
  EXPECT_EQ(api::terminals::code_text(api::terminals::skip_reserved(33 * 1296 + 5)), "Y00");
}

class TerminalsTest : public CloudTest {
protected:
  // An override replaces the base version, so CloudTest::SetUp has to be called by hand, before
  // the store is registered.
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  // ASSERT macros cannot be used in a function that returns a value, so failures are only recorded
  // here. A missing code comes back as an empty string and fails the caller's comparison.
  std::string code_for(const StoreAccount &who, const std::string &device) {
    Reply r = call("POST", "/v1/vendor/terminals", {{"device_id", device}}, who.token);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["terminal"]["device_id"], device);
    return r.body["terminal"].value("code", "");
  }
  StoreAccount shop;
};

TEST_F(TerminalsTest, EachDeviceKeepsItsCodeAndStoresCountOnTheirOwn) {
  EXPECT_EQ(code_for(shop, "till-front-1"), "01");
  EXPECT_EQ(code_for(shop, "till-back-22"), "02");
  EXPECT_EQ(code_for(shop, "till-front-1"), "01");
  StoreAccount other = register_store("b@shop.test", "Shop B");
  // This device id already holds 02 in the first shop, yet gets 01 here: a code is unique only
  // within its store.
  EXPECT_EQ(code_for(other, "till-back-22"), "01");
  // Five characters, a space inside, 65 characters, and two values that are not strings.
  for (json device : {json("short"), json("has space in it"), json(std::string(65, 'a')),
                      json(12345678), json(nullptr)}) {
    Reply r = call("POST", "/v1/vendor/terminals", {{"device_id", device}}, shop.token);
    EXPECT_EQ(r.status, 422) << device;
  }
}

TEST_F(TerminalsTest, UploadAnswersStoredNumbersAndRefusedOrdersBesideEachOther) {
  int64_t tea = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 100}});
  StoreAccount other = register_store("b@shop.test", "Shop B");
  int64_t theirs = call("POST", "/v1/vendor/customers", {{"name", "B's customer"}}, other.token)
                       .body["customer"]["id"];
  json line = json::array({json::array({tea, 1, 10})});
  ASSERT_EQ(
      call("POST", "/v1/vendor/pos/checkout", sale("INV-0001-01-000001", 10, line), shop.token)
          .status,
      200);
  json batch = json::array(
      {sale("INV-0001-01-000001", 10, line),                      // already stored
       sale("INV-0001-01-000001", 10, line, {{"time", "11:00"}}), // another sale, same number
       sale("INV-0001-01-000002", 10, line, {{"paid", 3}}),       // paid + due != amount
       sale("INV-0001-01-000003", 10, line, {{"customer_id", theirs}}),
       sale("INV-0001-01-000004", 10, line)});
  // The first two orders share an invoice number and differ in their time, so the time goes into
  // offline_id to keep the ids apart.
  for (json &order : batch)
    order["offline_id"] = "OFF-" + order["inv_id"].get<std::string>() + order["time"].dump();
  // Refused orders do not fail the request: it answers 200 and lists them under "failed".
  Reply r = call("POST", "/v1/vendor/pos/sync-offline", {{"orders", batch}}, shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;
  ASSERT_EQ(r.body["synced"].size(), 3u) << r.raw;
  EXPECT_EQ(r.body["synced"][0]["inv_id"], "INV-0001-01-000001");
  // A different sale holds this number, so the order is stored with the suffix -2, and its
  // offline_id shows the sender which one was renumbered.
  EXPECT_EQ(r.body["synced"][1]["inv_id"], "INV-0001-01-000001-2");
  EXPECT_EQ(r.body["synced"][1]["offline_id"], batch[1]["offline_id"]);
  EXPECT_EQ(r.body["synced"][2]["inv_id"], "INV-0001-01-000004");
  ASSERT_EQ(r.body["failed"].size(), 2u);
  EXPECT_EQ(r.body["failed"][0]["offline_id"], batch[2]["offline_id"]);
  EXPECT_TRUE(r.body["failed"][0]["errors"].contains("paid"));
  EXPECT_FALSE(r.body["failed"][0]["message"].get<std::string>().empty());
  EXPECT_TRUE(r.body["failed"][1]["errors"].contains("customer_id"));
  // The checkout, the renumbered sale and 000004 make three; the repeated checkout adds none.
  EXPECT_EQ(
      call("GET", "/v1/vendor/dashboard", nullptr, shop.token).body["metrics"]["total_orders"], 3);
  EXPECT_EQ(call("GET", "/v1/vendor/customers/" + std::to_string(theirs) + "/ledger", nullptr,
                 other.token)
                .body["orders"]
                .size(),
            0u);
}

TEST_F(TerminalsTest, UploadOfMoreThan200OrdersIs413AndStoresNothing) {
  json orders = json::array();
  for (int i = 0; i < 201; ++i)
    orders.push_back(sale("INV-0001-01-" + std::to_string(100000 + i), 1,
                          json::array({json::array({"0", 1, 1})})));
  Reply r = call("POST", "/v1/vendor/pos/sync-offline", {{"orders", orders}}, shop.token);
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(r.body["message"], "At most 200 orders can be uploaded in one request.");
  // Dropping the last order leaves exactly 200, which is still accepted.
  orders.erase(orders.size() - 1);
  EXPECT_EQ(call("POST", "/v1/vendor/pos/sync-offline", {{"orders", orders}}, shop.token)
                .body["synced"]
                .size(),
            200u);
}

} // namespace
} // namespace vesk::cloud::testing
