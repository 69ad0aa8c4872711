#include "storage/engine.h"

#include <algorithm>
#include <random>
#include <thread>

#include "storage/like.h"
#include "storage/postgres/postgres_engine.h"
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
    db_->give_back(std::move(conn_), writer_);
}

Database::~Database() {
  std::lock_guard lock(pool_mutex_);
  idle_.clear();
  idle_writer_.reset();
}

Lease Database::write_connection(const std::unique_lock<std::mutex> &turn) {
  if (!turn.owns_lock())
    return connection();
  std::unique_ptr<Connection> conn;
  {
    std::lock_guard lock(pool_mutex_);
    conn = std::move(idle_writer_);
  }
  if (!conn || !conn->usable())
    conn = open_connection();
  return Lease(*this, std::move(conn), true);
}

Lease Database::connection() {
  std::unique_lock lock(pool_mutex_);
  auto free = [&] { return !idle_.empty() || open_connections_ < most_connections_; };
  if (!free() && !pool_returned_.wait_for(lock, pool_wait_, free))
    throw Unavailable("every database connection is in use");
  // An idle connection the server has closed meanwhile (it restarted) is dropped, not lent.
  while (!idle_.empty()) {
    auto conn = std::move(idle_.back());
    idle_.pop_back();
    if (conn->usable())
      return Lease(*this, std::move(conn));
    --open_connections_;
  }
  ++open_connections_;
  lock.unlock();
  try {
    return Lease(*this, open_connection());
  } catch (...) {
    lock.lock();
    --open_connections_;
    pool_returned_.notify_one();
    throw;
  }
}

void Database::limit_connections(size_t most, std::chrono::milliseconds wait) {
  std::lock_guard lock(pool_mutex_);
  most_connections_ = std::max<size_t>(most, 1);
  pool_wait_ = wait;
}

size_t Database::release_idle_connections() {
  std::vector<std::unique_ptr<Connection>> released;
  std::unique_ptr<Connection> writer;
  {
    std::lock_guard lock(pool_mutex_);
    released.swap(idle_);
    writer.swap(idle_writer_);
    open_connections_ -= released.size();
    pool_returned_.notify_all();
  }
  return released.size() + (writer ? 1 : 0);
}

// A lost connection is closed rather than lent again; the next borrower opens a new one. The
// writer connection is kept apart from the pool and counts not against its limit.
void Database::give_back(std::unique_ptr<Connection> conn, bool writer) {
  std::unique_ptr<Connection> lost;
  std::lock_guard lock(pool_mutex_);
  if (writer) {
    if (conn->usable())
      idle_writer_ = std::move(conn);
    else
      lost = std::move(conn);
    return;
  }
  if (conn->usable())
    idle_.push_back(std::move(conn));
  else {
    lost = std::move(conn);
    --open_connections_;
  }
  pool_returned_.notify_one();
}

size_t Database::waiting_writes() {
  std::lock_guard lock(group_mutex_);
  size_t waiting = 0;
  for (const auto &[key, lane] : lanes_)
    waiting += lane.queued.size();
  return waiting;
}

void Database::begin_write(Connection &conn, const LaneKey &store) {
  conn.begin(store);
  conn.transaction_memo().clear();
}

void Database::run_unit(Connection &conn, const std::function<void(Connection &)> &work) {
  // Outside a transaction a savepoint would open one of its own and commit it on release.
  if (!conn.in_transaction())
    throw StorageError("the write transaction has ended");
  // The savepoint's statements go with the unit's own: a unit costs a database server no round
  // trip of its own beyond the settling of its statements.
  conn.run_later("SAVEPOINT unit");
  try {
    work(conn);
    conn.settle(); // a statement of the unit's that fails later is still the unit's failure
  } catch (...) {
    undo_unit(conn);
    throw;
  }
  conn.run_later("RELEASE SAVEPOINT unit");
}

// Some errors (a full disk, an I/O error) end the whole transaction, leaving no savepoint to undo;
// a unit that cannot be undone ends the transaction too, so the round can tell and fail as a whole.
void Database::undo_unit(Connection &conn) noexcept {
  conn.transaction_memo().clear();
  try {
    conn.settle(); // what the unit left waiting is undone with it
  } catch (...) {
  }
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

// Group commit: the first waiting caller leads, runs every queued job of its lane in one
// transaction and commits; callers that arrive while it runs join the round until it is older than
// its window (a millisecond unless opened otherwise) or holds 256 jobs, and queue for the next
// round after that. The leader hands the lead on as soon as its round has committed, then makes
// the round durable and answers its jobs, so the next round runs while the disk is still writing
// this one. A lane is a store's (or the whole database's, and every job's when one round runs at
// a time): its rounds follow one another, and rounds of different lanes run side by side up to
// the most rounds allowed.
void Database::run_in_group(Job &job) {
  std::unique_lock lock(group_mutex_);
  const LaneKey key = most_rounds_ > 1 ? job.store : std::nullopt;
  lanes_[key].queued.push_back(&job);
  while (!job.done) {
    // The lane lives while this job is queued in it or taken by its running round.
    Lane &lane = lanes_[key];
    if (lane.leading || job.taken || rounds_ >= most_rounds_) {
      job.wake.wait(lock);
      continue;
    }
    lane.leading = true;
    ++rounds_;
    std::vector<Job *> batch;
    batch.swap(lane.queued);
    for (Job *taken : batch)
      taken->taken = true;
    lock.unlock();
    const bool committed = run_batch(batch, key);
    lock.lock();
    lane.leading = false;
    --rounds_;
    wake_next_rounds(key);
    lock.unlock();
    if (committed)
      make_round_durable(batch);
    lock.lock();
    for (Job *done : batch) {
      done->done = true;
      done->wake.notify_one();
    }
    // Another round of the lane may have run meanwhile and removed it.
    if (auto it = lanes_.find(key);
        it != lanes_.end() && it->second.queued.empty() && !it->second.leading)
      lanes_.erase(it);
  }
  if (job.error)
    std::rethrow_exception(job.error);
}

void Database::wake_next_rounds(const LaneKey &finished) {
  size_t free = most_rounds_ - rounds_;
  auto wake = [&](Lane &lane) {
    if (free > 0 && !lane.leading && !lane.queued.empty()) {
      lane.queued.front()->wake.notify_one();
      --free;
    }
  };
  auto after = lanes_.upper_bound(finished);
  for (auto it = after; it != lanes_.end(); ++it)
    wake(it->second);
  for (auto it = lanes_.begin(); it != after; ++it)
    wake(it->second);
}

void Database::make_round_durable(const std::vector<Job *> &batch) noexcept {
  std::string why;
  try {
    make_durable();
    return;
  } catch (const std::exception &e) {
    why = e.what();
  } catch (...) {
    why = "unknown error";
  }
  // The round is committed but may not survive a power cut: its callers are told to send it
  // again, which their client references make safe.
  for (Job *job : batch)
    if (!job->error)
      job->error = std::make_exception_ptr(
          Unavailable("the write was committed but could not be flushed to disk: " + why));
}

void Database::take_queued(std::vector<Job *> &batch, const LaneKey &lane,
                           std::chrono::steady_clock::time_point began) {
  // A commit writes each page the round changed once, whatever the number of jobs that changed
  // it, so a round that takes in the jobs queued meanwhile writes less per job; the bounds keep
  // a steady stream of writes from holding the first ones' answers back.
  constexpr size_t kMostJobs = 256;
  if (batch.size() >= kMostJobs || std::chrono::steady_clock::now() - began >= round_window_)
    return;
  std::lock_guard lock(group_mutex_);
  std::vector<Job *> &queued = lanes_[lane].queued;
  size_t taking = std::min(kMostJobs - batch.size(), queued.size());
  for (size_t i = 0; i < taking; ++i) {
    queued[i]->taken = true;
    batch.push_back(queued[i]);
  }
  queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(taking));
}

// Each job's unit is kept or undone on its own; the commit is shared. When the transaction is
// lost (the commit fails, or an error ends it early) nothing of the round was kept, so every job
// that had not already failed on its own fails with that error. When the round met a conflict
// with another process's transaction, nothing of it was kept either, and each job runs again in a
// transaction of its own: a job that keeps conflicting then fails alone, not with its round.
//
// A round is first run with no savepoint around its jobs, as almost every write succeeds: a
// savepoint makes SQLite copy each page a job touches before changing it, and costs PostgreSQL two
// more statements per job. A job that fails then takes the whole round back with it; alone, it
// fails alone, and otherwise the round runs once more with each job in a unit of its own, so the
// others are kept and a failing write costs its round at most a second run.
bool Database::run_batch(std::vector<Job *> &batch, const LaneKey &lane) noexcept {
  std::chrono::steady_clock::time_point began;
  std::string lost;
  bool conflict = false;
  bool unavailable = false; // the database could not be reached: the caller may try again
  for (bool units = false;; units = true) {
    bool again = false;
    try {
      auto turn = writer_turn();
      Lease lease = write_connection(turn);
      WriteMark mark(this, &*lease);
      try {
        begin_write(*lease, lane);
        // The window counts from here, once the round holds its lock: the writes that queue while
        // it waits for another process's round of the store join it.
        began = std::chrono::steady_clock::now();
        // Set when the last write's commit is sent: it either committed the round or threw.
        bool undo = false, committing = false;
        // Indexed: jobs taken in while the round runs are added to the batch. A second run, with
        // units, runs the same jobs and takes in no more.
        for (size_t i = 0; i < batch.size(); ++i) {
          Job *job = batch[i];
          try {
            if (units) {
              run_unit(*lease, job->run);
            } else {
              job->run(*lease);
              // A write's statements left waiting fail with the next write's, which then undoes
              // the round as its own failure would. The last write's go with the commit: the
              // commit fails without ending the transaction when one of them fails, and that
              // failure is the write's own.
              if (i + 1 == batch.size()) {
                take_queued(batch, lane, began);
                if (i + 1 == batch.size()) {
                  committing = true;
                  lease->commit();
                }
              }
            }
          } catch (...) {
            if (committing && !lease->in_transaction())
              throw; // the commit's own failure: the round's
            job->error = std::current_exception();
            if (lease->must_retry())
              break;
            if (!units) {
              undo = true;
              break;
            }
            if (!lease->in_transaction())
              throw StorageError("a write of the group ended its transaction");
          }
        }
        conflict = lease->must_retry();
        if (conflict || undo)
          lease->rollback();
        else if (!committing)
          lease->commit();
        again = undo && !conflict && batch.size() > 1;
      } catch (...) {
        conflict = lease->must_retry();
        unavailable = !lease->usable();
        try {
          lease->rollback();
        } catch (...) {
        }
        if (!conflict)
          throw;
      }
    } catch (const Unavailable &e) {
      lost = e.what();
      unavailable = true;
    } catch (const std::exception &e) {
      lost = e.what();
    } catch (...) {
      lost = "unknown error";
    }
    if (!again)
      break;
    for (Job *job : batch)
      job->error = nullptr;
  }
  if (conflict) {
    for (Job *job : batch) {
      job->error = nullptr;
      run_alone(*job);
    }
    return true;
  }
  if (lost.empty())
    return true;
  const std::string why = "the write was not committed: " + lost;
  for (Job *job : batch)
    if (!job->error)
      job->error = unavailable ? std::make_exception_ptr(Unavailable(why))
                               : std::make_exception_ptr(StorageError(why));
  return false;
}

// One transaction for the one job, run again while the database reports a conflict with a
// concurrent transaction (after a short random pause, so the two do not meet again). A commit
// that failed because the connection was lost is not run again: it may have been kept, and the
// caller's repeat (with its client reference) is the safe way to find out.
void Database::run_alone(Job &job) {
  constexpr int kAttempts = 30;
  thread_local std::minstd_rand random(std::random_device{}());
  for (int attempt = 1;; ++attempt) {
    try {
      auto turn = writer_turn();
      Lease lease = write_connection(turn);
      WriteMark mark(this, &*lease);
      try {
        begin_write(*lease, job.store);
        job.run(*lease);
        if (!lease->must_retry()) {
          lease->commit();
          return;
        }
        lease->rollback();
      } catch (...) {
        bool again = lease->must_retry();
        try {
          lease->rollback();
        } catch (...) {
        }
        if (!again)
          throw;
      }
    } catch (...) {
      job.error = std::current_exception();
      return;
    }
    if (attempt == kAttempts) {
      job.error = std::make_exception_ptr(
          Unavailable("the write kept conflicting with concurrent writes; try again"));
      return;
    }
    int ceiling = 1 << std::min(attempt, 6); // up to 64 ms
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(100, ceiling * 1000)(random)));
  }
}

std::unique_ptr<Database> open_database(const std::string &location, const OpenOptions &options) {
  std::unique_ptr<Database> db = postgres::is_url(location) ? postgres::open(location, options)
                                                            : sqlite::open(location, options);
  db->set_round_window(options.round_window);
  return db;
}

} // namespace vesk::cloud::storage
