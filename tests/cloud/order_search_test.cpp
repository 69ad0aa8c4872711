// The orders' text search answers the same whether the text index has taken the orders in or
// not yet (it is filled in batches after the writes), and stays whole through changes and
// deletions of indexed and unindexed orders and an id given out again.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cloud_fixture.h"
#include "storage/text_indexer.h"
#include "test_database.h"

namespace vesk::cloud::testing {
namespace {

struct Order {
  std::string inv_id, name, phone;
};

class OrderSearchTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    store_id = register_store("owner@shop.test").store_id;
  }

  void add(const Order &o) {
    db_->write([&](storage::Connection &c) {
      c.run("INSERT INTO orders (store_id, inv_id, client_inv_id, customer_name, customer_phone, "
            "date, status, created_at) VALUES (?, ?, ?, ?, ?, '2026-06-01', 'Paid', "
            "'2026-06-01T10:00:00.000Z')",
            {store_id, o.inv_id, o.inv_id, o.name, o.phone});
    });
    orders.push_back(o);
  }
  void rename(const std::string &inv_id, const std::string &name) {
    db_->write([&](storage::Connection &c) {
      c.run("UPDATE orders SET customer_name = ? WHERE inv_id = ?", {name, inv_id});
    });
    for (Order &o : orders)
      if (o.inv_id == inv_id)
        o.name = name;
  }
  void remove(const std::string &inv_id) {
    db_->write(
        [&](storage::Connection &c) { c.run("DELETE FROM orders WHERE inv_id = ?", {inv_id}); });
    std::erase_if(orders, [&](const Order &o) { return o.inv_id == inv_id; });
  }

  // The invoice numbers the search finds, and those a plain reading of every order finds.
  std::set<std::string> found(const std::string &text) {
    static constexpr std::array<std::string_view, 3> columns{"inv_id", "customer_name",
                                                             "customer_phone"};
    auto conn = db_->connection();
    storage::Condition match = conn->text_contains("orders_search", "id", columns, text);
    std::set<std::string> out;
    auto rows = conn->query("SELECT inv_id FROM orders WHERE " + match.sql, match.params);
    while (rows.next())
      out.insert(rows.text("inv_id"));
    // Where the engine lists the matching ids itself, it lists each once: lists count them.
    if (auto ids = conn->text_match_ids("orders_search", text)) {
      auto listed = conn->query("SELECT COUNT(*) AS n FROM (" + ids->sql + ")", ids->params);
      EXPECT_TRUE(listed.next());
      EXPECT_EQ(listed.integer("n"), std::ssize(out)) << "\"" << text << "\"";
    }
    return out;
  }
  std::set<std::string> expected(const std::string &text) const {
    auto lower = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      return s;
    };
    std::set<std::string> out;
    for (const Order &o : orders)
      for (const std::string &field : {o.inv_id, o.name, o.phone})
        if (lower(field).find(lower(text)) != std::string::npos)
          out.insert(o.inv_id);
    return out;
  }

  // Every search of the table finds what it should; once the index holds every order, (on
  // SQLite) its tables agree with the orders.
  void expect_searches_right(const std::string &stage, bool all_indexed = false) {
    for (const char *text : {"INV-0009", "inv-00", "0009", "-0001", "Divya", "divya nair", "98765",
                             "765", "Farhan", "NAIR", "Ali 9", "none such"})
      EXPECT_EQ(found(text), expected(text)) << "\"" << text << "\", " << stage;
    if (!all_indexed || postgres_server())
      return;
    for (const char *table : {"orders_number_search", "orders_customer_search"})
      EXPECT_NO_THROW(run_script(db_location_, std::string("INSERT INTO ") + table + " (" + table +
                                                   ", rank) VALUES ('integrity-check', 1);"))
          << table << ", " << stage;
  }

  int64_t store_id = 0;
  std::vector<Order> orders;
};

TEST_F(OrderSearchTest, FindsEveryOrderWhetherTheIndexHasTakenItInOrNot) {
  const Order first[] = {
      {"INV-0009-01-0001", "Divya Nair", "9876500001"},
      {"INV-0009-01-0002", "Farhan Ali", "9876500002"},
      {"INV-0010-01-0009", "Divya Menon", ""},
      {"INV-0010-02-0001", "", "9000000009"},
      {"SRV-77", "Ravi INV-0009 Traders", "98765"},
      {"INV-0009-02-0001", "INV-0009 Stores", "9876500009"},
  };
  for (const Order &o : first)
    add(o);
  expect_searches_right("nothing indexed");

  ASSERT_EQ(db_->write([](storage::Connection &c) { return c.catch_up_text_indexes(2); }),
            postgres_server() ? 0 : 2);
  expect_searches_right("the first two indexed");

  storage::TextIndexer::catch_up(*db_, 2);
  add({"INV-0011-01-0001", "Farhan Nair", "9123"});
  expect_searches_right("all indexed but the newest");

  rename("INV-0009-01-0001", "Asha Rao");  // indexed
  rename("INV-0011-01-0001", "Divya Ali"); // not yet indexed
  remove("INV-0009-01-0002");              // indexed
  expect_searches_right("after changes and a deletion");

  storage::TextIndexer::catch_up(*db_);
  // The newest order deleted and another written: on SQLite it takes the same id, which the
  // index has already passed.
  remove("INV-0011-01-0001");
  add({"INV-0012-01-0009", "Meera Nair", "9811"});
  expect_searches_right("after an id given out again", true);

  storage::TextIndexer::catch_up(*db_);
  rename("INV-0012-01-0009", "Farhan Ali 9");
  expect_searches_right("all indexed again and one changed", true);
}

TEST_F(OrderSearchTest, TheBackgroundIndexerTakesInOrdersAsTheyAreWritten) {
  if (postgres_server())
    GTEST_SKIP() << "PostgreSQL's indexes are kept by each write";
  storage::TextIndexer indexer(*db_, {.poll = std::chrono::milliseconds(5), .batch = 2});
  indexer.start();
  for (int i = 1; i <= 7; ++i)
    add({"INV-0042-01-000" + std::to_string(i), "Divya Nair", "98765"});
  auto behind = [&] {
    auto conn = db_->connection();
    auto row = conn->query("SELECT (SELECT MAX(id) FROM orders) - indexed_through AS behind FROM "
                           "text_index_progress WHERE name = 'orders'");
    return row.next() ? row.integer("behind") : -1;
  };
  for (int wait = 0; wait < 500 && behind() != 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(behind(), 0);
  indexer.stop();
  expect_searches_right("after the indexer's passes", true);
}

// A database of an earlier release, whose orders a write indexed at once, has them all in the new
// index when it is opened: nothing is left for the indexer.
TEST(OrderSearchMigrationTest, OrdersOfAnEarlierReleaseAreInTheIndexOnceOpened) {
  auto dir = std::filesystem::temp_directory_path() / ("vesk-search-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = new_database(dir, "old.db");
  write_old_database(
      path, 11,
      "INSERT INTO stores (id, name, created_at) VALUES (1, 'Old', 'x');"
      "INSERT INTO orders (id, store_id, inv_id, client_inv_id, customer_name, date, "
      "status, created_at) VALUES (1, 1, 'INV-0001-01-0001', 'a', 'Divya', 'x', "
      "'Paid', 'x'), (2, 1, 'INV-0001-01-0002', 'b', 'Farhan', 'x', 'Paid', 'x');");
  {
    auto db = storage::open_database(path);
    EXPECT_EQ(storage::TextIndexer::catch_up(*db), 0);
    auto conn = db->connection();
    static constexpr std::array<std::string_view, 3> columns{"inv_id", "customer_name",
                                                             "customer_phone"};
    for (const auto &[text, count] : {std::pair{"INV-0001", 2}, {"farhan", 1}}) {
      storage::Condition match = conn->text_contains("orders_search", "id", columns, text);
      auto rows = conn->query("SELECT COUNT(*) AS n FROM orders WHERE " + match.sql, match.params);
      ASSERT_TRUE(rows.next());
      EXPECT_EQ(rows.integer("n"), count) << text;
    }
  }
  if (!postgres_server()) {
    EXPECT_NO_THROW(run_script(path, "INSERT INTO orders_number_search (orders_number_search, "
                                     "rank) VALUES ('integrity-check', 1);"));
  }
  drop_database(path);
  std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::cloud::testing
