// Command line, migrations and the demo store.
#include <regex>
#include <set>
#include <sstream>

#include "cloud_fixture.h"
#include "options.h"
#include "seed/bootstrap.h"
#include "storage/stores.h"

namespace vesk::cloud::testing {
namespace {

// The parser returns either the options or an error text, so each case first checks which of the
// two it got.
TEST(OptionsTest, ParsesTheCommandLine) {
  auto parsed =
      parse_options({"--listen", "0.0.0.0:9000", "--db", "/tmp/x.db", "--seed-demo", "200"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options &o = std::get<Options>(parsed);
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.db_path, "/tmp/x.db");
  EXPECT_EQ(o.seed_demo, 200);

  struct PlatformCase {
    const char *value;
    int stores;
    int64_t orders, per_transaction;
  };
  // The third number is optional: "10:500" falls back to 20,000 orders per transaction, while
  // "400:400000:2000" sets 2,000.
  for (const PlatformCase &c : {PlatformCase{"10:500", 10, 500, 20'000},
                                PlatformCase{"400:400000:2000", 400, 400'000, 2'000}}) {
    auto platform = parse_options({"--seed-platform", c.value});
    ASSERT_TRUE(std::holds_alternative<Options>(platform)) << c.value;
    const auto &size = *std::get<Options>(platform).seed_platform;
    EXPECT_EQ(size.stores, c.stores) << c.value;
    EXPECT_EQ(size.orders, c.orders) << c.value;
    EXPECT_EQ(size.orders_per_transaction, c.per_transaction) << c.value;
  }

  // Among these are a port above 65,535, an option with its value absent, a zero batch size, an
  // empty third part after a trailing colon, and a fourth part.
  const std::vector<std::vector<std::string>> bad = {
      {"--listen", "nohost"},          {"--listen", "1.2.3.4:70000"},
      {"--seed-demo", "-1"},           {"--seed-demo"},
      {"--tls-cert", "a.pem"},         {"--frobnicate", "1"},
      {"--seed-platform", "10"},       {"--seed-platform", "10:500:0"},
      {"--seed-platform", "10:500:"},  {"--seed-platform", "10:500:20:1"}};
  for (const auto &args : bad)
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_options(args))) << args[0];
}

// Closes everything, opens the same database again and checks that the store registered before is
// still there.
TEST_F(CloudTest, MigrationsAreRecordedAndReopeningKeepsData) {
  StoreAccount shop = register_store("owner@shop.test");
  // Taken down from the outside in: the server first, then the service, then the database beneath
  // them.
  server_.reset();
  service_.reset();
  db_.reset();
  db_ = storage::open_database(db_location_);
  auto conn = db_->connection();
  auto versions = conn->query("SELECT COUNT(*) AS n FROM schema_migrations");
  ASSERT_TRUE(versions.next());
  EXPECT_GE(versions.integer("n"), 1);
  // The journal mode is an SQLite setting, so other drivers skip this check.
  if (db_->schema_status().driver == "sqlite") {
    auto journal = conn->query("PRAGMA journal_mode");
    ASSERT_TRUE(journal.next());
    EXPECT_EQ(journal.text("journal_mode"), "wal");
  }
  EXPECT_TRUE(storage::find_store(*conn, shop.store_id).has_value());
}

// Seeds twice with the same arguments; the counts below hold only if the second call adds nothing.
TEST_F(CloudTest, DemoStoreIsSeededOnceWithUniqueCodes) {
  std::ostringstream log;
  seed::ensure_demo_store(*db_, {"demo@shop.test", std::string("demo-pass")}, 300, log);
  seed::ensure_demo_store(*db_, {"demo@shop.test", std::string("demo-pass")}, 300, log);
  // The password was supplied, so there is none to announce and the log stays empty.
  EXPECT_TRUE(log.str().empty());

  Reply login =
      call("POST", "/v1/auth/login", {{"email", "demo@shop.test"}, {"password", "demo-pass"}});
  ASSERT_EQ(login.status, 200) << login.raw;
  EXPECT_EQ(login.body["store"]["pos_quick_add_item"], true);
  std::string token = login.body["token"];
  json products = call("GET", "/v1/vendor/products", nullptr, token).body["products"];
  // A second seeding that added its products again would give 600.
  ASSERT_EQ(products.size(), 300u);
  std::set<std::string> barcodes, skus, categories;
  for (const json &p : products) {
    std::string code = p["barcode"];
    EXPECT_TRUE(std::regex_match(code, std::regex("[0-9]{13}"))) << code;
    barcodes.insert(code);
    skus.insert(p["sku"].get<std::string>());
    categories.insert(p["category"]["name"].get<std::string>());
  }
  // Sets drop duplicates, so a size equal to the number of products means that no two share a
  // barcode, and likewise for the SKUs.
  EXPECT_EQ(barcodes.size(), 300u);
  EXPECT_EQ(skus.size(), 300u);
  EXPECT_GT(categories.size(), 3u);
  json metrics = call("GET", "/v1/vendor/dashboard", nullptr, token).body["metrics"];
  EXPECT_EQ(metrics["total_orders"], 35);
  EXPECT_GT(metrics["total_dues"].get<double>(), 0);
  // The demo data must include customers who owe money, so that the dues figure and this filter
  // have something to show.
  EXPECT_GT(call("GET", "/v1/vendor/customers?has_due=1", nullptr, token).body["customers"].size(),
            0u);
}

// Without a given password one is generated, and the log is where the test finds it.
TEST_F(CloudTest, DemoOwnerWithoutPasswordGetsOnePrintedOnce) {
  std::ostringstream log;
  seed::ensure_demo_store(*db_, {"demo@shop.test", std::nullopt}, 10, log);
  std::smatch m;
  // Kept in a variable because the match refers into this string and is read after the search; a
  // temporary would be gone by then.
  std::string text = log.str();
  ASSERT_TRUE(std::regex_search(text, m, std::regex("generated password (\\S+)")));
  // Signing in with the printed text proves that it is the password actually stored.
  EXPECT_EQ(call("POST", "/v1/auth/login", {{"email", "demo@shop.test"}, {"password", m[1].str()}})
                .status,
            200);
}

} // namespace
} // namespace vesk::cloud::testing
