// Sign-in: registration rules, wrong credentials, revocation on logout, the first-start operator.
#include <unistd.h>

#include <sstream>

#include "cloud_fixture.h"
#include "security/credentials.h"
#include "seed/bootstrap.h"
#include "storage/users.h"
#include "test_database.h"

namespace vesk::cloud::testing {
namespace {

// Exercises sign-in through the API routes and checks the status and JSON of each answer. Most
// cases register a store first and then use the token or password that comes with it. Some also
// look behind the API through db_, because the stored form of tokens, passwords and PINs does not
// show in an answer. The PIN tests plant user records directly in storage, since the staff route
// would not produce the old form they need. The last test runs without the service and opens a
// database file written in an older layout.
class AuthTest : public CloudTest {};

// Starts from a form the service accepts and overwrites just the keys in `changes`, so a case
// spells out its own fault and nothing else. An empty phone and address are part of the accepted
// form.
json registration(json changes = json::object()) {
  json form = {{"company_name", "Metro Mart"},
               {"name", "Asha"},
               {"email", "asha@metro.test"},
               {"phone", ""},
               {"currency", "₹"},
               {"password", "secret-1"},
               {"password_confirmation", "secret-1"},
               {"address", ""}};
  // A null in `changes` is stored as an explicit null and does not remove the key; a key the form
  // lacks would be added.
  for (auto &[key, value] : changes.items())
    form[key] = value;
  return form;
}

TEST_F(AuthTest, RegistrationCreatesStoreOwnerAndToken) {
  Reply r = call("POST", "/v1/auth/register-company", registration());
  ASSERT_EQ(r.status, 201) << r.raw;
  EXPECT_EQ(r.body["status"], "success");
  // The plain token is handed out in this answer; what storage keeps is a different value, which
  // TokensAreStoredOnlyAsDigests checks.
  EXPECT_EQ(r.body["token"].get<std::string>().size(), 64u);
  EXPECT_EQ(r.body["user"]["rank"], "Admin");
  EXPECT_EQ(r.body["store"]["name"], "Metro Mart");
  EXPECT_EQ(r.body["store"]["currency"], "₹");
  EXPECT_EQ(r.body["user"]["store_id"], r.body["store"]["id"]);
  // This answer goes to the client, so the user record in it must leave the stored hash out.
  EXPECT_FALSE(r.body["user"].contains("password_hash"));

  // The registration's token works at once, without a separate login.
  Reply me = call("GET", "/v1/auth/me", nullptr, r.body["token"]);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["user"]["email"], "asha@metro.test");
  EXPECT_EQ(me.body["store"]["id"], r.body["store"]["id"]);
}

TEST_F(AuthTest, RegistrationRulesAnswer422ByField) {
  ASSERT_EQ(call("POST", "/v1/auth/register-company", registration()).status, 201);
  struct Case {
    const char *name;
    json changes;
    const char *field;
  };
  // The short password comes with an equal confirmation, so that its length is what is left to
  // object to. A confirmation that differs is reported under "password", not under its own field
  // name.
  const Case cases[] = {
      {"missing company", {{"company_name", ""}}, "company_name"},
      {"missing owner", {{"name", nullptr}}, "name"},
      {"bad e-mail", {{"email", "not-an-address"}}, "email"},
      {"e-mail taken, other case", {{"email", "ASHA@metro.test"}}, "email"},
      {"short password", {{"password", "12345"}, {"password_confirmation", "12345"}}, "password"},
      {"confirmation differs", {{"password_confirmation", "secret-2"}}, "password"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reply r = call("POST", "/v1/auth/register-company", registration(c.changes));
    EXPECT_EQ(r.status, 422) << r.raw;
    EXPECT_TRUE(r.body["errors"].contains(c.field)) << r.raw;
    EXPECT_FALSE(r.body.contains("token"));
  }
}

TEST_F(AuthTest, WrongCredentialsAnswerErrorsEmail) {
  register_store("owner@shop.test");
  // Braces around pairs that begin with a string make a JSON object. The first body has a known
  // address with a wrong password, the second an unknown address with the password register_store
  // uses; both must be refused under "email".
  for (json body : {json{{"email", "owner@shop.test"}, {"password", "wrong-pass"}},
                    json{{"email", "nobody@shop.test"}, {"password", "secret-123"}}}) {
    Reply r = call("POST", "/v1/auth/login", body);
    EXPECT_EQ(r.status, 422);
    EXPECT_FALSE(r.body["errors"]["email"][0].get<std::string>().empty());
    EXPECT_FALSE(r.body["message"].get<std::string>().empty());
  }
  // Shows that the refusals above were due to the credentials. The address is written in another
  // case than at registration, so sign-in has to ignore case.
  Reply good =
      call("POST", "/v1/auth/login", {{"email", "Owner@Shop.test"}, {"password", "secret-123"}});
  EXPECT_EQ(good.status, 200) << good.raw;
  EXPECT_EQ(good.body["store"]["name"], "Corner Shop");
}

TEST_F(AuthTest, LogoutRevokesOnlyThatToken) {
  StoreAccount shop = register_store("owner@shop.test");
  // A second login gives the same user a second token beside the one from registration.
  Reply second =
      call("POST", "/v1/auth/login", {{"email", "owner@shop.test"}, {"password", "secret-123"}});
  std::string other = second.body["token"];
  EXPECT_EQ(call("POST", "/v1/auth/logout", nullptr, shop.token).status, 200);
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, shop.token).status, 401);
  // A vendor route is asked as well, so that revocation is seen to hold outside the auth routes.
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, shop.token).status, 401);
  // Logout has to remove the token it was called with; removing by user would end this session
  // too.
  EXPECT_EQ(call("GET", "/v1/auth/me", nullptr, other).status, 200);
}

TEST_F(AuthTest, TokensAreStoredOnlyAsDigests) {
  StoreAccount shop = register_store("owner@shop.test");
  auto conn = db_->connection();
  auto rows = conn->query("SELECT hash FROM tokens");
  while (rows.next())
    EXPECT_NE(rows.text("hash"), shop.token);
  auto owner = storage::find_user(*conn, shop.user_id);
  ASSERT_TRUE(owner.has_value());
  // rfind with position 0 is a prefix test: it gives 0 when the text begins with the Argon2id tag
  // and npos otherwise.
  EXPECT_EQ(owner->password_hash.rfind("$argon2id$", 0), 0u);
}

TEST_F(AuthTest, FirstStartCreatesTheOperatorOnce) {
  std::ostringstream log;
  // With no password given, one is generated and written to the log, which is where the test picks
  // it up.
  seed::ensure_operator(*db_, {"root@platform.test", std::nullopt}, log);
  std::string printed = log.str();
  auto at = printed.find("generated password ");
  ASSERT_NE(at, std::string::npos) << printed;
  // "generated password " is 19 characters long, so at + 19 is the first character of the
  // password, and the 16 characters from there are taken.
  std::string password = printed.substr(at + 19, 16);

  Reply r =
      call("POST", "/v1/auth/login", {{"email", "root@platform.test"}, {"password", password}});
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["user"]["rank"], "Super Admin");
  // The operator belongs to no store, so the answer has no "store" at all.
  EXPECT_FALSE(r.body.contains("store"));
  // 403 rather than 401: the token is valid, but its holder has no place on a vendor route.
  EXPECT_EQ(call("GET", "/v1/vendor/products", nullptr, r.body["token"]).status, 403);

  std::ostringstream again;
  // An operator exists by now, so a different address with a password of its own must change
  // nothing: the log stays empty and the login below fails.
  seed::ensure_operator(*db_, {"other@platform.test", std::string("given-pass")}, again);
  EXPECT_TRUE(again.str().empty());
  EXPECT_EQ(
      call("POST", "/v1/auth/login", {{"email", "other@platform.test"}, {"password", "given-pass"}})
          .status,
      422);
}

TEST_F(AuthTest, StaffPinSignsIn) {
  StoreAccount shop = register_store("owner@shop.test");
  Reply staff = call(
      "POST", "/v1/vendor/staffs",
      {{"name", "Ravi"}, {"email", "ravi@shop.test"}, {"password", "ravi-pass"}, {"pin", "4321"}},
      shop.token);
  ASSERT_EQ(staff.status, 201) << staff.raw;
  // PIN sign-in names no user, only the PIN and the store in which to look for its holder.
  Reply wrong = call("POST", "/v1/auth/verify-pin", {{"pin", "1111"}, {"store_id", shop.store_id}});
  EXPECT_EQ(wrong.status, 422);
  Reply right = call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", shop.store_id}});
  ASSERT_EQ(right.status, 200) << right.raw;
  EXPECT_EQ(right.body["user"]["rank"], "Staff");
  EXPECT_EQ(right.body["store"]["id"], shop.store_id);
  // A staff member may sell but not change the store's settings.
  EXPECT_EQ(call("PUT", "/v1/vendor/settings", {{"name", "Mine now"}}, right.body["token"]).status,
            403);
  // The staff token may still read this list, which holds two people: the owner and Ravi.
  EXPECT_EQ(call("GET", "/v1/vendor/staffs", nullptr, right.body["token"]).body["staffs"].size(),
            2u);
}

// PINs stored before they had a lookup digest: the staff member signs in with the same PIN, which
// gets its digest then.
TEST_F(AuthTest, PinStoredWithoutDigestSignsInAndIsRekeyed) {
  StoreAccount shop = register_store("owner@shop.test");
  StoreAccount other = register_store("owner@other.test", "Other Shop");
  // Inserts the user straight into storage with pin_hash set and pin_lookup left unset, which is
  // the state under test. Returns the new user's id.
  auto old_staff = [&](const StoreAccount &store, const std::string &email,
                       const std::string &pin) {
    storage::User user;
    user.store_id = store.store_id, user.name = email, user.email = email;
    user.password_hash = security::hash_password("unused-pass");
    user.pin_hash = security::hash_password(pin);
    user.rank = "Staff", user.role = "Cashier", user.created_at = "2026-01-01T00:00:00Z";
    return db_->write([&](storage::Connection &c) { return storage::insert_user(c, user); });
  };
  int64_t ravi = old_staff(shop, "ravi@shop.test", "4321");
  int64_t mina = old_staff(shop, "mina@shop.test", "5678");
  int64_t elsewhere = old_staff(other, "tom@other.test", "5678");
  // Reads the stored record afresh on each call. The id must be that of an existing user, because
  // the result of find_user is dereferenced unchecked.
  auto lookup_of = [&](int64_t id) {
    auto conn = db_->connection();
    return storage::find_user(*conn, id)->pin_lookup;
  };
  auto pin_sign_in = [&](const std::string &pin, int64_t store) {
    return call("POST", "/v1/auth/verify-pin", {{"pin", pin}, {"store_id", store}});
  };

  // 1111 is nobody's PIN here; a failed attempt must not leave a digest behind.
  EXPECT_EQ(pin_sign_in("1111", shop.store_id).status, 422);
  EXPECT_FALSE(lookup_of(ravi));

  // The first round starts with no digest stored for Ravi, the second with the one the first round
  // left. Both have to reach the same user.
  for (int round = 0; round < 2; ++round) {
    Reply first = pin_sign_in("4321", shop.store_id);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.body["user"]["id"], ravi);
    EXPECT_TRUE(lookup_of(ravi)) << "round " << round;
  }
  // Signing Ravi in must give a digest to him alone, not to others in the store who lack one.
  EXPECT_FALSE(lookup_of(mina));

  // Mina's PIN has no digest yet, and still nobody else in the store may be given it: neither a
  // new staff member nor, through the platform, someone already there.
  Reply added = call(
      "POST", "/v1/vendor/staffs",
      {{"name", "Asha"}, {"email", "asha@shop.test"}, {"password", "asha-pass"}, {"pin", "5678"}},
      shop.token);
  EXPECT_EQ(added.status, 422) << added.raw;
  EXPECT_TRUE(added.body["errors"].contains("pin")) << added.raw;
  std::ostringstream log;
  // The superadmin routes below need an operator, and this one gets a known password so that it
  // can log in.
  seed::ensure_operator(*db_, {"root@platform.test", std::string("root-pass")}, log);
  std::string root =
      call("POST", "/v1/auth/login", {{"email", "root@platform.test"}, {"password", "root-pass"}})
          .body["token"];
  const std::string ravi_path = "/v1/superadmin/users/" + std::to_string(ravi);
  // The record is read, given the new PIN and sent back whole, so the PIN is the one thing that
  // differs and the refusal can be put down to it.
  json edit = call("GET", ravi_path, nullptr, root).body["user"];
  edit["pin"] = "5678";
  Reply moved = call("PUT", ravi_path, edit, root);
  EXPECT_EQ(moved.status, 422) << moved.raw;
  EXPECT_TRUE(moved.body["errors"].contains("pin")) << moved.raw;
  // A holder's own PIN may be saved again for them (Tom's, in the other store).
  const std::string tom_path = "/v1/superadmin/users/" + std::to_string(elsewhere);
  // 5678 is Mina's PIN as well, but in the first store. Uniqueness holds within a store, so her
  // PIN must not stand in the way of this save.
  json his = call("GET", tom_path, nullptr, root).body["user"];
  his["pin"] = "5678";
  EXPECT_EQ(call("PUT", tom_path, his, root).status, 200);

  // The same old PIN in another store belongs to that store's holder only.
  Reply theirs = pin_sign_in("5678", other.store_id);
  ASSERT_EQ(theirs.status, 200) << theirs.raw;
  EXPECT_EQ(theirs.body["user"]["id"], elsewhere);
  // Tom's sign-in with the same digits must leave Mina's record alone; hers is due at her own
  // sign-in below.
  EXPECT_FALSE(lookup_of(mina));
  Reply ours = pin_sign_in("5678", shop.store_id);
  ASSERT_EQ(ours.status, 200) << ours.raw;
  EXPECT_EQ(ours.body["user"]["id"], mina);
  // One PIN held in two stores has to give two different digests, so the digest cannot depend on
  // the PIN alone.
  EXPECT_NE(lookup_of(mina), lookup_of(elsewhere));
}

// Upgrading a database keeps the PINs it holds.
TEST(PinMigrationTest, StoredPinsSurviveTheUpgrade) {
  // There is no CloudTest fixture here, so the security code is initialised by hand before
  // hash_password is used.
  ASSERT_TRUE(security::initialise());
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("vesk-pins-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = new_database(dir, "old.db");
  std::string hash = security::hash_password("2468");
  // The insert names no pin_lookup column. The store goes in before the user that refers to it.
  // The hash can be pasted between single quotes because an encoded Argon2 string contains none.
  write_old_database(
      path, 2,
      "INSERT INTO stores (id, name, created_at) VALUES (1, 'Old', 'x');"
      "INSERT INTO users (id, store_id, name, email, password_hash, pin_hash, rank, role, "
      "created_at) VALUES (7, 1, 'Ravi', 'ravi@old.test', 'x', '" +
          hash + "', 'Staff', 'Cashier', 'x');");

  // The old file is upgraded by being opened; user 7 is then read with the current find_user.
  auto db = storage::open_database(path);
  {
    // The inner scope releases the connection before the database object is reset and the file
    // dropped.
    auto conn = db->connection();
    auto user = storage::find_user(*conn, 7);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->pin_hash, hash);
    EXPECT_FALSE(user->pin_lookup);
  }
  db.reset();
  drop_database(path);
  std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::cloud::testing
