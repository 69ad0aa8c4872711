// Writes from several threads that meet in one group commit: each is kept or undone on its own,
// a failed commit fails them all, and none returns before its data is committed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::testing {
namespace {

using storage::Connection;

class GroupCommitTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vesk-group-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_ = storage::open_database((dir_ / "cloud.db").string());
    // `parent` is checked only at commit, so a bad row fails the commit, not its own statement.
    db_->write([](Connection &c) {
      c.run("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
      c.run("CREATE TABLE note (id INTEGER PRIMARY KEY, owner TEXT NOT NULL, parent INTEGER "
            "REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
      c.run("INSERT INTO parent (id) VALUES (1)");
    });
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Runs every write on a thread of its own, all in one group: a first write holds the group's
  // commit back until the others have queued behind it. Answers each write's error, if any.
  std::vector<std::optional<std::string>>
  run_as_one_group(const std::vector<std::function<void(Connection &)>> &writes) {
    std::vector<std::optional<std::string>> errors(writes.size());
    std::atomic<bool> holding = false;
    std::thread holder([&] {
      db_->write([&](Connection &) {
        holding = true;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (db_->waiting_writes() < writes.size() && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    });
    while (!holding)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < writes.size(); ++i)
      threads.emplace_back([&, i] {
        try {
          db_->write(writes[i]);
          // Back from the write means committed: another connection sees it.
          if (!committed_by(i))
            errors[i] = "returned before its commit";
        } catch (const std::exception &e) {
          errors[i] = e.what();
        }
      });
    holder.join();
    for (std::thread &t : threads)
      t.join();
    return errors;
  }

  bool committed_by(size_t writer) {
    auto conn = db_->connection();
    auto rows = conn->query("SELECT COUNT(*) AS n FROM note WHERE owner = ?",
                            {"w" + std::to_string(writer)});
    return rows.next() && rows.integer("n") > 0;
  }

  std::vector<std::string> owners() {
    std::vector<std::string> out;
    auto conn = db_->connection();
    auto rows = conn->query("SELECT owner FROM note ORDER BY owner, id");
    while (rows.next())
      out.push_back(rows.text("owner"));
    return out;
  }

  static std::function<void(Connection &)> note(size_t writer, int64_t parent = 1) {
    return [=](Connection &c) {
      c.run("INSERT INTO note (owner, parent) VALUES (?, ?)",
            {"w" + std::to_string(writer), parent});
    };
  }

  std::filesystem::path dir_;
  std::unique_ptr<storage::Database> db_;
};

TEST_F(GroupCommitTest, AFailedWriteUndoesOnlyItsOwnPart) {
  auto errors = run_as_one_group({
      note(0),
      [](Connection &c) {
        note(1)(c);
        throw std::runtime_error("refused");
      },
      [](Connection &c) {
        note(2)(c);
        c.run("INSERT INTO note (id, owner) VALUES (1, 'clash'), (1, 'clash')");
      },
      note(3),
      // A nested write that fails is undone inside the write that caught it.
      [this](Connection &c) {
        note(4)(c);
        try {
          db_->write([](Connection &inner) {
            note(5)(inner);
            throw std::runtime_error("nested");
          });
        } catch (const std::runtime_error &) {
        }
      },
  });
  EXPECT_FALSE(errors[0]) << *errors[0];
  EXPECT_EQ(errors[1], "refused");
  ASSERT_TRUE(errors[2]);
  EXPECT_NE(errors[2]->find("UNIQUE"), std::string::npos) << *errors[2];
  EXPECT_FALSE(errors[3]) << *errors[3];
  EXPECT_FALSE(errors[4]) << *errors[4];
  EXPECT_EQ(owners(), (std::vector<std::string>{"w0", "w3", "w4"}));
}

TEST_F(GroupCommitTest, NestedWriteIsAUnitOfItsOwn) {
  db_->write([&](Connection &c) {
    note(0)(c);
    try {
      db_->write([&](Connection &inner) {
        note(1)(inner);
        throw std::runtime_error("inner refused");
      });
    } catch (const std::runtime_error &) {
    }
    db_->write([&](Connection &inner) { note(2)(inner); });
  });
  EXPECT_EQ(owners(), (std::vector<std::string>{"w0", "w2"}));
}

TEST_F(GroupCommitTest, AFailedCommitFailsEveryWriteOfTheGroup) {
  auto errors = run_as_one_group({note(0), note(1, /*parent=*/99), note(2)});
  for (size_t i = 0; i < errors.size(); ++i) {
    ASSERT_TRUE(errors[i]) << "write " << i << " reported success";
    EXPECT_NE(errors[i]->find("not committed"), std::string::npos) << *errors[i];
  }
  EXPECT_TRUE(owners().empty());
  // The database takes writes again afterwards.
  db_->write(note(5));
  EXPECT_EQ(owners(), (std::vector<std::string>{"w5"}));
}

TEST_F(GroupCommitTest, ManyWritersAllLandExactlyOnce) {
  constexpr int kThreads = 8, kEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        db_->write(note(static_cast<size_t>(t)));
    });
  for (std::thread &t : threads)
    t.join();
  auto conn = db_->connection();
  auto rows = conn->query("SELECT owner, COUNT(*) AS n FROM note GROUP BY owner");
  int owners_seen = 0;
  while (rows.next()) {
    ++owners_seen;
    EXPECT_EQ(rows.integer("n"), kEach) << rows.text("owner");
  }
  EXPECT_EQ(owners_seen, kThreads);
}

} // namespace
} // namespace vesk::cloud::testing
