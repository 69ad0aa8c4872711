// Sessions: tokens that expire, accounts and stores that are not active, and sign-in attempts
// limited per account, store and address.
#include "cloud_fixture.h"
#include "storage/users.h"

namespace vesk::cloud::testing {
namespace {

// Fixture with short lifetimes and low limits, so that a few calls and jumps of the test clock
// reach each boundary.
class SessionTest : public CloudTest {
protected:
  void adjust(api::Settings &s) override {
    s.token_idle_seconds = 3600;
    // The age limit is 36,000 s, ten times the idle limit, so a token in steady use can still
    // reach it.
    s.token_max_age_seconds = 10 * 3600;
    s.sign_in_max_failures = 3;
    // Higher than the account limit of 3, so one account is blocked first and the address only
    // after failures on more accounts.
    s.sign_in_address_max_failures = 5;
    s.sign_in_window_seconds = 600;
  }
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  Reply login(const std::string &email, const std::string &password) {
    return call("POST", "/v1/auth/login", {{"email", email}, {"password", password}});
  }
  long me(const std::string &token) { return call("GET", "/v1/auth/me", nullptr, token).status; }
  StoreAccount shop;
};

// Each jump is measured from the last use. The first two total 6,000 s, beyond the 3,600 s idle
// limit, and pass only because the call between them restarted the idle time; the third exceeds
// the limit by one second.
TEST_F(SessionTest, TokensExpireWhenIdleAndWhenOld) {
  *now_ += 3000;
  EXPECT_EQ(me(shop.token), 200); // used: the idle time starts again
  *now_ += 3000;
  EXPECT_EQ(me(shop.token), 200);
  *now_ += 3601;
  Reply idle = call("GET", "/v1/auth/me", nullptr, shop.token);
  EXPECT_EQ(idle.status, 401);
  EXPECT_EQ(idle.body["message"], "Your session has expired. Please sign in again.");

  std::string token = login("owner@shop.test", "secret-123").body["token"];
  // Ten steps of 3,500 s each stay inside the idle limit and end at 35,000 s, still below the
  // maximum age. The next 1,100 s bring the age to 36,100 s with the idle time well within its
  // limit, so only age can refuse the token.
  for (int hour = 0; hour < 10; ++hour) {
    *now_ += 3500;
    ASSERT_EQ(me(token), 200) << hour;
  }
  *now_ += 1100; // used 1,100 s ago, but issued ten hours ago
  EXPECT_EQ(me(token), 401);
  // Expired tokens are gone from the database, not only refused.
  auto conn = db_->connection();
  // A count of zero covers both the token that sat idle and the one that grew too old.
  auto rows = conn->query("SELECT COUNT(*) AS n FROM tokens");
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.integer("n"), 0);
}

TEST_F(SessionTest, InactiveAccountsAndStoresAreRefusedAndTheirTokensRevoked) {
  Reply made =
      call("POST", "/v1/vendor/staffs",
           {{"name", "Ravi"}, {"email", "ravi@shop.test"}, {"password", "ravi-pass"}}, shop.token);
  int64_t ravi = made.body["staff"]["id"];
  std::string ravi_token = login("ravi@shop.test", "ravi-pass").body["token"];
  // The status changes straight in storage, while the token is still fresh, so the 401 below comes
  // from the status and not from expiry.
  db_->write([&](storage::Connection &c) { storage::set_user_status(c, ravi, "Suspended"); });
  EXPECT_EQ(me(ravi_token), 401);
  Reply refused = login("ravi@shop.test", "ravi-pass");
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body["message"], "This account is not active.");
  // Suspending one staff member leaves the owner of the same store signed in.
  EXPECT_EQ(me(shop.token), 200);

  // Blocking the store shuts out the owner, whose own account status was not touched.
  db_->write(
      [&](storage::Connection &c) { storage::set_store_status(c, shop.store_id, "Blocked"); });
  EXPECT_EQ(me(shop.token), 401);
  Reply store_refused = login("owner@shop.test", "secret-123");
  EXPECT_EQ(store_refused.status, 403);
  EXPECT_EQ(store_refused.body["message"], "This store is not active.");
  // A wrong password learns nothing about the status.
  EXPECT_EQ(login("owner@shop.test", "wrong-pass").status, 422);
}

TEST_F(SessionTest, PasswordAttemptsAreLimitedPerAccountAndPerAddress) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(login("owner@shop.test", "wrong-pass").status, 422);
  // The password is right here; three failures have already used up the account's limit, so it no
  // longer helps.
  Reply blocked = login("owner@shop.test", "secret-123");
  EXPECT_EQ(blocked.status, 429);
  // The clock has not moved since the failures, so the wait is the whole 600 s window, given as
  // text in the header and as a number in the body.
  EXPECT_EQ(blocked.headers["retry-after"], "600");
  EXPECT_EQ(blocked.body["retry_after"], 600);
  // Unknown accounts count the same, and the address is blocked after five failures in all.
  EXPECT_EQ(login("nobody@shop.test", "x-pass-1").status, 422);
  EXPECT_EQ(login("nobody@shop.test", "x-pass-1").status, 422);
  register_store("other@shop.test", "Other");
  // This account has no failures of its own. Three for the owner and two for the unknown account
  // make five, so it is the address limit that refuses it.
  EXPECT_EQ(login("other@shop.test", "secret-123").status, 429);
  *now_ += 601;
  EXPECT_EQ(login("owner@shop.test", "secret-123").status, 200);
}

TEST_F(SessionTest, PinSignInNeedsTheStoreAndIsLimitedPerStore) {
  ASSERT_EQ(call("POST", "/v1/vendor/staffs",
                 {{"name", "Ravi"},
                  {"email", "ravi@shop.test"},
                  {"password", "ravi-pass"},
                  {"pin", "4321"}},
                 shop.token)
                .status,
            201);
  // Sign-in by PIN sends just the PIN and the store, so two staff of one store with the same PIN
  // could not be told apart.
  Reply same_pin = call("POST", "/v1/vendor/staffs",
                        {{"name", "Kiran"},
                         {"email", "kiran@shop.test"},
                         {"password", "kiran-pass"},
                         {"pin", "4321"}},
                        shop.token);
  EXPECT_EQ(same_pin.status, 422);
  EXPECT_TRUE(same_pin.body["errors"].contains("pin"));
  Reply no_store = call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", nullptr}});
  EXPECT_EQ(no_store.status, 422);
  EXPECT_TRUE(no_store.body["errors"].contains("store_id"));
  StoreAccount other = register_store("b@shop.test", "Shop B");
  // The PIN is valid in the first store only; naming another store must not find its holder.
  EXPECT_EQ(
      call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", other.store_id}}).status,
      422);
  for (int i = 0; i < 2; ++i)
    call("POST", "/v1/auth/verify-pin", {{"pin", "1111"}, {"store_id", shop.store_id}});
  EXPECT_EQ(
      call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", shop.store_id}}).status,
      200);
  // Two misses left the store under its limit of 3, and the successful sign-in did not clear them,
  // so this single miss is the third and blocks even the right PIN.
  call("POST", "/v1/auth/verify-pin", {{"pin", "2222"}, {"store_id", shop.store_id}});
  EXPECT_EQ(
      call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", shop.store_id}}).status,
      429);
}

} // namespace
} // namespace vesk::cloud::testing
