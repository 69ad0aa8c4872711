// Writes a terminal may send twice carry a client reference: the first answer is kept with the
// write and given again to a repeat, which applies nothing.
#include <thread>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// Each test sends a write under a client reference, sends it again, and compares both the raw
// answers and what the store holds. Set-up leaves a store with one product and one customer who
// owes 100, so that collections have a due to reduce. Store contents are read back through the
// same routes a page would use, never from the database directly.
class IdempotencyTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
    product = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 5}});
    customer =
        call("POST", "/v1/vendor/customers", {{"name", "Asha"}}, shop.token).body["customer"]["id"];
    // A sale of 100 with nothing paid puts the whole amount on the customer's account. The tests
    // collect 30 or 10 of it, well within what is owed.
    call("POST", "/v1/vendor/pos/checkout",
         sale("INV-0001-000001", 100, json::array({json::array({"0", 1, 100})}),
              {{"paid", 0}, {"due", 100}, {"customer_id", customer}}),
         shop.token);
  }

  // What the store holds, as the pages read it: a repeat must leave it as the first write did.
  json figures(const StoreAccount &who) {
    // Lists are compared in full, but staff only by their count. A second creation of any of these
    // would therefore change the result, as would a second payment through the customers or the
    // cash summary.
    return {call("GET", "/v1/vendor/products", nullptr, who.token).body["products"],
            call("GET", "/v1/vendor/customers", nullptr, who.token).body["customers"],
            call("GET", "/v1/vendor/categories", nullptr, who.token).body["categories"],
            call("GET", "/v1/vendor/brands", nullptr, who.token).body["brands"],
            call("GET", "/v1/vendor/transactions", nullptr, who.token).body["summary"],
            call("GET", "/v1/vendor/staffs", nullptr, who.token).body["staffs"].size()};
  }

  StoreAccount shop;
  int64_t product = 0, customer = 0;
};

struct Write {
  const char *family, *method;
  std::string path;
  json body;
};

// The order matters: the product's deletion comes last because the update and the stock count
// before it need the product. Its body is an empty object, not null, so that it can take a
// reference like the others.
std::vector<Write> writes(int64_t product, int64_t customer) {
  std::string p = std::to_string(product), c = std::to_string(customer);
  return {
      {"product create", "POST", "/v1/vendor/products", {{"name", "Rice"}, {"price", 50}}},
      {"product update", "PUT", "/v1/vendor/products/" + p, {{"name", "Green tea"}}},
      {"stock count", "PATCH", "/v1/vendor/products/" + p + "/stock", {{"stock", 9}}},
      {"category create", "POST", "/v1/vendor/categories", {{"name", "Drinks"}}},
      {"brand create", "POST", "/v1/vendor/brands", {{"name", "Acme"}}},
      {"customer create", "POST", "/v1/vendor/customers", {{"name", "Ravi"}}},
      {"customer update", "PUT", "/v1/vendor/customers/" + c, {{"name", "Asha V"}}},
      {"due collection", "POST", "/v1/vendor/customers/" + c + "/collect-due", {{"amount", 30}}},
      {"cash entry",
       "POST",
       "/v1/vendor/transactions",
       {{"type", "in"}, {"amount", 25}, {"reason", "Float"}}},
      {"settings", "PUT", "/v1/vendor/settings", {{"receipt_footer", "Thanks"}}},
      {"gateway", "PUT", "/v1/vendor/settings/gateway", {{"upi_id", "shop@okaxis"}}},
      {"whatsapp", "PUT", "/v1/vendor/settings/whatsapp", {{"whatsapp_enabled", true}}},
      {"staff create",
       "POST",
       "/v1/vendor/staffs",
       {{"name", "Kiran"}, {"email", "kiran@shop.test"}, {"password", "kiran-pass"}}},
      {"terminal", "POST", "/v1/vendor/terminals", {{"device_id", "device-0001"}}},
      {"product delete", "DELETE", "/v1/vendor/products/" + p, json::object()},
  };
}

TEST_F(IdempotencyTest, SameReferenceTwiceAnswersTheSameAndAppliesOnce) {
  int n = 0;
  // Taken by copy, since the reference is added to the body.
  for (Write w : writes(product, customer)) {
    SCOPED_TRACE(w.family);
    // References run mut_1, mut_2 and so on. Each write needs its own, because a reference already
    // used for another request is answered with 422.
    w.body["client_ref"] = "mut_" + std::to_string(++n);
    Reply first = call(w.method, w.path, w.body, shop.token);
    // Fatal on purpose: if the first write was refused, comparing it with its repeat would prove
    // nothing.
    ASSERT_GE(first.status, 200) << first.raw;
    ASSERT_LT(first.status, 300) << first.raw;
    // Read after the first write and not before it, so the write's own effect is the baseline and
    // only a second effect would differ.
    json after_first = figures(shop);
    Reply again = call(w.method, w.path, w.body, shop.token);
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.raw, first.raw);
    EXPECT_EQ(figures(shop), after_first);

    // The same reference with one more field is a different request, so it must get neither the
    // kept answer nor a new write.
    json changed = w.body;
    changed["note"] = "something else";
    Reply other = call(w.method, w.path, changed, shop.token);
    EXPECT_EQ(other.status, 422);
    EXPECT_EQ(other.body["message"],
              "This client reference was already used for a different request.");
    EXPECT_EQ(figures(shop), after_first);
  }
}

TEST_F(IdempotencyTest, AReferenceUsedOnAnotherRouteIs422) {
  // Both requests have the same body and differ only in the route, so the 422 shows that the route
  // is part of what a reference stands for.
  call("POST", "/v1/vendor/categories", {{"name", "Drinks"}, {"client_ref", "mut_x"}}, shop.token);
  Reply r =
      call("POST", "/v1/vendor/brands", {{"name", "Drinks"}, {"client_ref", "mut_x"}}, shop.token);
  EXPECT_EQ(r.status, 422);
  EXPECT_TRUE(call("GET", "/v1/vendor/brands", nullptr, shop.token).body["brands"].empty());
}

// Both stores send an identical body and reference. Were references shared, the second store would
// get the first one's answer and its category list would stay empty.
TEST_F(IdempotencyTest, StoresHaveTheirOwnReferences) {
  StoreAccount other = register_store("b@shop.test", "Shop B");
  json body = {{"name", "Drinks"}, {"client_ref", "mut_1"}};
  EXPECT_EQ(call("POST", "/v1/vendor/categories", body, shop.token).status, 201);
  Reply theirs = call("POST", "/v1/vendor/categories", body, other.token);
  EXPECT_EQ(theirs.status, 201);
  EXPECT_EQ(call("GET", "/v1/vendor/categories", nullptr, other.token).body["categories"].size(),
            1u);
  EXPECT_EQ(call("GET", "/v1/vendor/categories", nullptr, shop.token).body["categories"].size(),
            1u);
}

TEST_F(IdempotencyTest, ARefusedWriteIsNotRememberedSoACorrectedRetryApplies) {
  // An amount of 0 is refused with 422. The later retry keeps reference TX-1 but changes the
  // amount, which would be refused again had the first attempt been remembered.
  json bad = {{"type", "out"}, {"amount", 0}, {"reason", "Rent"}, {"client_ref", "TX-1"}};
  EXPECT_EQ(call("POST", "/v1/vendor/transactions", bad, shop.token).status, 422);
  bad["amount"] = 0.5;
  // Puts 1 in the drawer under another reference, so that 0.5 can be taken out. The balance ends
  // at 1 - 0.5 = 0.5.
  call("POST", "/v1/vendor/transactions",
       {{"type", "in"}, {"amount", 1}, {"reason", "Float"}, {"client_ref", "TX-0"}}, shop.token);
  EXPECT_EQ(call("POST", "/v1/vendor/transactions", bad, shop.token).status, 201);
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).body["store"]["balance"], 0.5);
}

TEST_F(IdempotencyTest, TwoAtOnceApplyOnce) {
  json body = {{"customer", customer}, {"amount", 10}, {"client_ref", "DUE-42"}};
  std::string path = "/v1/vendor/customers/" + std::to_string(customer) + "/collect-due";
  // Sized before the threads start, so each thread writes a slot of its own and the vector never
  // moves.
  std::vector<Reply> replies(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < replies.size(); ++i)
    threads.emplace_back([&, i] { replies[i] = call("POST", path, body, shop.token); });
  for (auto &t : threads)
    t.join();
  // The callers that lose the race must get the winner's answer to the byte, not a conflict.
  for (const Reply &r : replies) {
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.raw, replies[0].raw);
  }
  Reply ledger = call("GET", "/v1/vendor/customers/" + std::to_string(customer) + "/ledger",
                      nullptr, shop.token);
  // One payment of 10 from a due of 100 leaves 90; eight applied payments would have left 20.
  EXPECT_EQ(ledger.body["payments"].size(), 1u);
  EXPECT_EQ(ledger.body["customer"]["total_due"], 90);
}

TEST_F(IdempotencyTest, MalformedReferencesAre422) {
  // An empty text, 65 characters, a space inside and a number. The error must name client_ref, so
  // a 422 about the category's name would not pass.
  for (json ref : {json(""), json(std::string(65, 'a')), json("mut 1"), json(7)}) {
    Reply r =
        call("POST", "/v1/vendor/categories", {{"name", "x"}, {"client_ref", ref}}, shop.token);
    EXPECT_EQ(r.status, 422) << ref;
    EXPECT_TRUE(r.body["errors"].contains("client_ref"));
  }
}

} // namespace
} // namespace vesk::cloud::testing
