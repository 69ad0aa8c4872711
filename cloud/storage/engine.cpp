#include "storage/engine.h"

#include "storage/like.h"
#include "storage/sqlite/sqlite_engine.h"

namespace vesk::cloud::storage {

std::optional<int64_t> Rows::optional_integer(std::string_view column) const {
  int col = at(column);
  if (cursor_->is_null(col))
    return std::nullopt;
  return cursor_->integer(col);
}

std::optional<std::string> Rows::optional_text(std::string_view column) const {
  int col = at(column);
  if (cursor_->is_null(col))
    return std::nullopt;
  return std::string(cursor_->text(col));
}

Condition Connection::text_contains(std::string_view, std::string_view,
                                    std::span<const std::string_view> columns,
                                    const std::string &text) {
  Condition condition;
  std::string pattern = contains_pattern(text);
  for (std::string_view column : columns) {
    condition.sql += condition.sql.empty() ? "(" : " OR ";
    condition.sql += "lower(" + std::string(column) + ") LIKE lower(?) ESCAPE '\\'";
    condition.params.emplace_back(pattern);
  }
  condition.sql += condition.sql.empty() ? "1 = 1" : ")";
  return condition;
}

thread_local Database::OpenWrite Database::open_write_;

Lease::~Lease() {
  if (conn_)
    db_->give_back(std::move(conn_));
}

Database::~Database() {
  std::lock_guard lock(pool_mutex_);
  idle_.clear();
}

Lease Database::connection() {
  {
    std::lock_guard lock(pool_mutex_);
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conn));
    }
  }
  return Lease(*this, open_connection());
}

size_t Database::release_idle_connections() {
  std::vector<std::unique_ptr<Connection>> released;
  {
    std::lock_guard lock(pool_mutex_);
    released.swap(idle_);
  }
  return released.size();
}

void Database::give_back(std::unique_ptr<Connection> conn) {
  std::lock_guard lock(pool_mutex_);
  idle_.push_back(std::move(conn));
}

size_t Database::waiting_writes() {
  std::lock_guard lock(group_mutex_);
  return queued_.size();
}

void Database::run_unit(Connection &conn, const std::function<void(Connection &)> &work) {
  // Outside a transaction a savepoint would open one of its own and commit it on release.
  if (!conn.in_transaction())
    throw StorageError("the write transaction has ended");
  conn.run("SAVEPOINT unit");
  try {
    work(conn);
  } catch (...) {
    undo_unit(conn);
    throw;
  }
  conn.run("RELEASE SAVEPOINT unit");
}

// Some errors (a full disk, an I/O error) end the whole transaction, leaving no savepoint to undo;
// a unit that cannot be undone ends the transaction too, so the round can tell and fail as a whole.
void Database::undo_unit(Connection &conn) noexcept {
  if (!conn.in_transaction())
    return;
  try {
    conn.run("ROLLBACK TO SAVEPOINT unit");
    conn.run("RELEASE SAVEPOINT unit");
  } catch (...) {
    try {
      conn.rollback();
    } catch (...) {
    }
  }
}

// Group commit: the first waiting caller leads, runs every queued job in one transaction and
// commits; callers that arrive meanwhile queue for the next round.
void Database::run_in_group(Job &job) {
  std::unique_lock lock(group_mutex_);
  queued_.push_back(&job);
  while (!job.done) {
    if (leading_) {
      group_done_.wait(lock);
      continue;
    }
    leading_ = true;
    std::vector<Job *> batch;
    batch.swap(queued_);
    lock.unlock();
    run_batch(batch);
    lock.lock();
    for (Job *done : batch)
      done->done = true;
    leading_ = false;
    group_done_.notify_all();
  }
  if (job.error)
    std::rethrow_exception(job.error);
}

// Each job's unit is kept or undone on its own; the commit is shared. When the transaction is
// lost (the commit fails, or an error ends it early) nothing of the round was kept, so every job
// that had not already failed on its own fails with that error.
void Database::run_batch(const std::vector<Job *> &batch) noexcept {
  std::string lost;
  try {
    auto turn = writer_turn();
    Lease lease = connection();
    struct Mark {
      OpenWrite saved = open_write_;
      Mark(Database *db, Connection *conn) { open_write_ = {db, conn}; }
      ~Mark() { open_write_ = saved; }
    } mark(this, &*lease);
    try {
      lease->begin();
      for (Job *job : batch) {
        try {
          run_unit(*lease, job->run);
        } catch (...) {
          job->error = std::current_exception();
          if (!lease->in_transaction())
            throw StorageError("a write of the group ended its transaction");
        }
      }
      lease->commit();
    } catch (...) {
      try {
        lease->rollback();
      } catch (...) {
      }
      throw;
    }
  } catch (const std::exception &e) {
    lost = e.what();
  } catch (...) {
    lost = "unknown error";
  }
  if (lost.empty())
    return;
  for (Job *job : batch)
    if (!job->error)
      job->error = std::make_exception_ptr(StorageError("the write was not committed: " + lost));
}

std::unique_ptr<Database> open_database(const std::string &location, const OpenOptions &options) {
  if (location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0)
    throw StorageError("this build has no PostgreSQL engine; give a SQLite file");
  return sqlite::open(location, options);
}

} // namespace vesk::cloud::storage
