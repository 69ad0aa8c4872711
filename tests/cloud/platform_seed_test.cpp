// The benchmark platform's seeding: written in whole-store transactions, stopped between two of
// them by a stop request (SIGTERM or SIGINT for the real process), and carried on by the next run.
#include <signal.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "cloud_fixture.h"
#include "cloud_process.h"
#include "test_database.h"
#include "seed/platform_data.h"

namespace vesk::cloud::testing {
namespace {

// What the seeding left in a database, read beside the process that may still write it.
struct Seeded {
  int64_t stores = 0, orders = 0, short_stores = 0, customer_orders = 0, counted = 0;
};

constexpr const char *kSeededCounts =
    "SELECT (SELECT COUNT(*) FROM stores WHERE email LIKE '%@bench-platform.local') AS stores, "
    "(SELECT COUNT(*) FROM orders) AS orders, "
    // Stores holding fewer orders than their share: a store cut in the middle.
    "(SELECT COUNT(*) FROM stores s WHERE (SELECT COUNT(*) FROM orders o WHERE o.store_id = s.id) "
    "  < ?) AS short_stores, "
    "(SELECT COUNT(*) FROM orders WHERE customer_id IS NOT NULL) AS customer_orders, "
    "(SELECT COALESCE(SUM(orders_count), 0) FROM customers) AS counted";

Seeded read_seeded(storage::Connection &conn, int64_t orders_per_store) {
  auto rows = conn.query(kSeededCounts, {orders_per_store});
  if (!rows.next())
    return {};
  return {rows.integer("stores"), rows.integer("orders"), rows.integer("short_stores"),
          rows.integer("customer_orders"), rows.integer("counted")};
}

// The same from the database at `location`; nothing while the process has not made its schema.
Seeded read_seeded(const std::string &location, int64_t orders_per_store) {
  try {
    auto database = storage::open_database(location, {.migrate_up_to = 0});
    return read_seeded(*database->connection(), orders_per_store);
  } catch (const storage::StorageError &) {
    return {};
  }
}

TEST_F(CloudTest, PlatformSeedingStoppedBetweenBatchesCarriesOnWhereItStopped) {
  std::ostringstream log;
  const seed::PlatformSize size{6, 60, 20}; // ten orders a store, two stores a transaction
  int asked = 0;
  EXPECT_FALSE(seed::ensure_platform(*db_, {}, size, log, [&] { return ++asked > 1; }));
  Seeded stopped = read_seeded(*db_->connection(), 10);
  EXPECT_EQ(stopped.stores, 2);
  EXPECT_EQ(stopped.orders, 20);
  EXPECT_NE(log.str().find("stopped after 2 of 6 stores"), std::string::npos) << log.str();

  EXPECT_TRUE(seed::ensure_platform(*db_, {}, size, log, [] { return false; }));
  Seeded done = read_seeded(*db_->connection(), 10);
  EXPECT_EQ(done.stores, 6);
  EXPECT_EQ(done.orders, 60);
  EXPECT_EQ(done.short_stores, 0);
  EXPECT_EQ(done.counted, done.customer_orders);
  // A complete platform is left as it is.
  EXPECT_TRUE(seed::ensure_platform(*db_, {}, size, log, [] { return true; }));
  EXPECT_EQ(read_seeded(*db_->connection(), 10).orders, 60);
}

// The real process: a long seeding ends on each stop signal with whole transactions kept, and the
// next start goes on from there.
TEST_F(CloudTest, PlatformSeedingEndsOnAStopSignalKeepingWholeTransactions) {
  const std::string db_path = new_database(dir_, "seeding.db");
  // 1,000 orders a store in transactions of 2,000 orders: two stores a transaction.
  constexpr int64_t kPerStore = 1'000, kStoresPerBatch = 2;
  int64_t before = 0;
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const auto log_path = dir_ / ("seed-" + std::to_string(signal) + ".log");
    CloudProcess seeding(db_path, log_path, {"--seed-platform", "400:400000:2000"}, false);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (read_seeded(db_path, kPerStore).stores <= before &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(seeding.stop(signal, 60), 0) << seeding.log();

    Seeded after = read_seeded(db_path, kPerStore);
    EXPECT_GT(after.stores, before);
    EXPECT_LT(after.stores, 400) << "the seeding ran to its end instead of stopping";
    EXPECT_EQ(after.stores % kStoresPerBatch, 0);
    EXPECT_EQ(after.orders, after.stores * kPerStore);
    EXPECT_EQ(after.short_stores, 0);
    EXPECT_EQ(after.counted, after.customer_orders);
    std::string text = seeding.log();
    EXPECT_NE(text.find("seeding stopped after " + std::to_string(after.stores)), std::string::npos)
        << text;
    EXPECT_EQ(text.find("serving"), std::string::npos) << text;
    before = after.stores;
  }
}

} // namespace
} // namespace vesk::cloud::testing
