// The storage engine interface: a pool of connections, transactions, and result rows read by
// column name. The API and the family files under storage/ see only this; each engine (sqlite/,
// postgres/) implements it in its own folder, so SQL written for the families stays portable.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::cloud::storage {

// A value bound to a statement parameter (`?` in the SQL text).
class Value {
public:
  enum class Kind { Null, Integer, Real, Text };
  Value(std::nullptr_t) {}
  Value(int v) : kind_(Kind::Integer), integer_(v) {}
  Value(long v) : kind_(Kind::Integer), integer_(v) {}
  Value(long long v) : kind_(Kind::Integer), integer_(v) {}
  Value(bool v) : kind_(Kind::Integer), integer_(v ? 1 : 0) {}
  Value(double v) : kind_(Kind::Real), real_(v) {}
  Value(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
  Value(std::string_view v) : kind_(Kind::Text), text_(v) {}
  Value(const char *v) : kind_(Kind::Text), text_(v) {}
  template <typename T> Value(const std::optional<T> &v) {
    if (v)
      *this = Value(*v);
  }

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  double real() const { return real_; }
  const std::string &text() const { return text_; }

private:
  Kind kind_ = Kind::Null;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
};

using Params = std::vector<Value>;

class StorageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The database cannot serve the request now (server unreachable or restarting, every connection
// in use, a statement over its time limit, a write that kept conflicting): nothing of the request
// was kept, and the same request may be sent again later.
class Unavailable : public StorageError {
public:
  using StorageError::StorageError;
};

// A WHERE condition with the values it binds, in order.
struct Condition {
  std::string sql;
  Params params;
};

// An engine's open result set. Columns are addressed by the index column() resolved from a name.
class Cursor {
public:
  virtual ~Cursor() = default;
  virtual bool next() = 0;
  // The index of a result column; throws StorageError when the query has no such column.
  virtual int column(std::string_view name) const = 0;
  virtual bool is_null(int col) const = 0;
  virtual int64_t integer(int col) const = 0;
  virtual double real(int col) const = 0;
  // Valid until the next call to next() or the cursor's end.
  virtual std::string_view text(int col) const = 0;
};

// The rows of one query, each column read by its name.
class Rows {
public:
  explicit Rows(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

  // Advances to the next row; false when there is none.
  bool next() { return cursor_->next(); }
  bool is_null(std::string_view column) const { return cursor_->is_null(at(column)); }
  int64_t integer(std::string_view column) const { return cursor_->integer(at(column)); }
  double real(std::string_view column) const { return cursor_->real(at(column)); }
  std::string text(std::string_view column) const { return std::string(text_view(column)); }
  std::string_view text_view(std::string_view column) const { return cursor_->text(at(column)); }
  std::optional<int64_t> optional_integer(std::string_view column) const;
  std::optional<std::string> optional_text(std::string_view column) const;

private:
  int at(std::string_view column) const { return cursor_->column(column); }
  std::unique_ptr<Cursor> cursor_;
};

class Connection {
public:
  virtual ~Connection() = default;

  Rows query(std::string_view sql, std::initializer_list<Value> params = {}) {
    return Rows(open(sql, params.begin(), params.end()));
  }
  Rows query(std::string_view sql, const Params &params) {
    return Rows(open(sql, params.data(), params.data() + params.size()));
  }
  // Runs a statement that returns no rows; answers the number of rows it changed.
  int64_t run(std::string_view sql, std::initializer_list<Value> params = {}) {
    return execute(sql, params.begin(), params.end()).changes;
  }
  int64_t run(std::string_view sql, const Params &params) {
    return execute(sql, params.data(), params.data() + params.size()).changes;
  }
  // Runs an INSERT into a table with an integer `id` key; answers the new row's id.
  int64_t insert(std::string_view sql, std::initializer_list<Value> params) {
    return insert_row(sql, params.begin(), params.end());
  }
  int64_t insert(std::string_view sql, const Params &params) {
    return insert_row(sql, params.data(), params.data() + params.size());
  }

  // Runs, inside a write transaction, a statement whose outcome the caller does not read. An
  // engine that talks to a database server sends it with the next statement whose answer is read
  // (or with settle()), in one round trip, and runs them in the order given. Its failure is then
  // reported there: that statement, and every one after the failed one, did not run. Outside a
  // transaction it runs at once.
  void run_later(std::string_view sql, std::initializer_list<Value> params = {}) {
    execute_later(sql, params.begin(), params.end());
  }
  void run_later(std::string_view sql, const Params &params) {
    execute_later(sql, params.data(), params.data() + params.size());
  }
  // As insert, run later: the new row's id is in the answer once the statement has run, at the
  // latest by settle() or the write's end.
  std::shared_ptr<const int64_t> insert_later(std::string_view sql, const Params &params) {
    auto id = std::make_shared<int64_t>(0);
    insert_row_later(sql, params.data(), params.data() + params.size(), id);
    return id;
  }
  // Runs the statements run_later left waiting; throws the first one's failure.
  virtual void settle() {}

  // Keeps the rows whose text contains `text` in any case. `key` is the searched table's id as
  // the query names it, `index` the name of the table's text index where the engine keeps one
  // (its schema defines it), `columns` the text columns the index covers. This form tests each
  // column with LIKE; an engine with such indexes answers from them instead.
  virtual Condition text_contains(std::string_view index, std::string_view key,
                                  std::span<const std::string_view> columns,
                                  const std::string &text);
  // A statement listing the ids of the rows whose text in `index` contains `text` in any case,
  // for an engine that keeps such indexes and a text its index can find; none otherwise, and
  // text_contains is the way to search.
  virtual std::optional<Condition> text_match_ids(std::string_view /*index*/,
                                                  const std::string & /*text*/) {
    return std::nullopt;
  }

  // Adds to the text indexes that writes leave to be filled later (on SQLite, the orders') at
  // most `most` of the rows written since, inside the open write transaction; answers how many
  // rows it added. Searches find the rows not yet added all the same, only more slowly.
  virtual int64_t catch_up_text_indexes(int64_t /*most*/) { return 0; }
  // True when such an index has rows to add: read without writing, so an idle service makes no
  // write (and no flush) to find it has nothing to do.
  virtual bool text_indexes_behind() { return false; }

  // A write transaction for the writes of `store`, or of the whole database when none: started,
  // committed or rolled back by Database::write only. An engine whose write transactions may
  // overlap (several at once, or several processes) holds a lock for the store (or for the whole
  // database) from before the transaction's first read to its end, so the writes of one store
  // follow one another as under a single writer, and a write of the whole database runs alone.
  virtual void begin(std::optional<int64_t> store) = 0;
  // Commits, with the statements still waiting to run sent along (in one round trip on a
  // server). When one of those fails, nothing is committed: its failure is thrown and the
  // transaction stays open, to be rolled back. When the commit itself fails, the transaction has
  // ended.
  virtual void commit() = 0;
  // Does nothing when no transaction is open.
  virtual void rollback() = 0;
  // False once a transaction has ended, also when an error ended it without a rollback asked for.
  virtual bool in_transaction() const = 0;
  // True when the open transaction met a conflict with a concurrent one (its error may have been
  // caught on the way): it must be rolled back and run again, never committed.
  virtual bool must_retry() const { return false; }
  // False once the connection is lost; the pool then closes it instead of lending it again.
  virtual bool usable() const { return true; }

  // Values a write transaction works out once and its later statements reuse (the catalogue
  // revision it raised, say), by name. Emptied when a transaction begins and when a unit of one is
  // undone, so a value never outlives the writes it came from.
  std::map<std::string, int64_t, std::less<>> &transaction_memo() { return transaction_memo_; }

protected:
  struct Outcome {
    int64_t changes = 0;
    int64_t inserted_id = 0;
  };
  virtual std::unique_ptr<Cursor> open(std::string_view sql, const Value *begin,
                                       const Value *end) = 0;
  virtual Outcome execute(std::string_view sql, const Value *begin, const Value *end) = 0;
  virtual int64_t insert_row(std::string_view sql, const Value *begin, const Value *end) {
    return execute(sql, begin, end).inserted_id;
  }
  virtual void execute_later(std::string_view sql, const Value *begin, const Value *end) {
    execute(sql, begin, end);
  }
  virtual void insert_row_later(std::string_view sql, const Value *begin, const Value *end,
                                std::shared_ptr<int64_t> id) {
    *id = insert_row(sql, begin, end);
  }

private:
  std::map<std::string, int64_t, std::less<>> transaction_memo_;
};

class Database;

// One numbered schema migration and whether it has been applied.
struct MigrationState {
  int version = 0;
  std::string name;
  std::optional<int64_t> batch;          // the run that applied it; nullopt while pending
  std::optional<std::string> applied_at; // ISO-8601 time
};

struct SchemaStatus {
  std::string driver;   // the engine, e.g. "sqlite"
  std::string database; // where the data lives
  int64_t total_tables = 0;
  std::vector<MigrationState> migrations; // in version order
};

// A migration run that stopped: what it did before the failure, and why it failed.
class MigrationFailed : public StorageError {
public:
  MigrationFailed(const std::string &reason, std::vector<std::string> output)
      : StorageError(reason), output(std::move(output)) {}
  std::vector<std::string> output;
};

// A connection borrowed from the pool (or the kept writer connection), handed back when the
// lease ends.
class Lease {
public:
  Lease(Database &db, std::unique_ptr<Connection> conn, bool writer = false)
      : db_(&db), conn_(std::move(conn)), writer_(writer) {}
  Lease(Lease &&) = default;
  ~Lease();
  Connection &operator*() { return *conn_; }
  Connection *operator->() { return conn_.get(); }

private:
  Database *db_;
  std::unique_ptr<Connection> conn_;
  bool writer_;
};

// How long a round of writes takes in the writes that queue while it runs, unless opened otherwise.
constexpr std::chrono::microseconds kRoundWindow{1000};

class Database {
public:
  virtual ~Database();

  Lease connection();

  // The engine, the database and each migration's state.
  virtual SchemaStatus schema_status() = 0;
  // Applies the pending migrations in order, each in its own transaction, as one batch; the lines
  // it reports. Throws MigrationFailed.
  virtual std::vector<std::string> migrate() = 0;
  // The engine's own upkeep (statistics, planner hints, log compaction); the lines it reports.
  virtual std::vector<std::string> optimize() = 0;
  // Runs `work` as one atomic unit of a write transaction: kept when it returns, undone when it
  // throws (and the exception rethrown). Called inside another write of this database, `work` is
  // a nested unit of it (and belongs to that write's store). Writes arriving together from several
  // threads share one transaction, each kept or undone on its own, so one commit (one flush to
  // disk) serves them all; each returns only after that commit has reached the disk
  // (make_durable). When a write of the round fails, the round runs again with each write kept or
  // undone on its own. A write of the whole database runs alone, as if it were the only writer
  // (on PostgreSQL, of every instance); see write_in_store for the writes of one store. When the
  // database reports a conflict with another transaction, each write of the round runs again in a
  // transaction of its own, and again while it conflicts. So `work` must start from a clean slate
  // each time: whatever it gathers outside the database is reset at its start.
  template <typename F> auto write(F &&work) -> decltype(work(std::declval<Connection &>())) {
    return write_as(std::nullopt, std::forward<F>(work));
  }
  // As write, for a write that reads and changes only the rows of one store (a sale). Such writes
  // of different stores may run side by side, on an engine that allows it, in transactions of
  // their own; those of one store, and every write of the whole database, still follow one
  // another.
  template <typename F>
  auto write_in_store(int64_t store, F &&work) -> decltype(work(std::declval<Connection &>())) {
    return write_as(store, std::forward<F>(work));
  }
  // Writes queued for the next group commit (for monitoring and for tests that build a group).
  size_t waiting_writes();
  // How long a round of writes takes in the writes that queue while it runs.
  void set_round_window(std::chrono::microseconds window) { round_window_ = window; }

protected:
  virtual std::unique_ptr<Connection> open_connection() = 0;
  // Lets up to `most` rounds of writes run at once, each for a different store (one is the
  // default: every write joins one queue). For an engine whose transactions lock their store.
  void allow_parallel_rounds(size_t most) { most_rounds_ = std::max<size_t>(most, 1); }
  // Bounds the connections open at once: a borrower waits up to `wait` for one to come back, then
  // fails as Unavailable. Unbounded unless an engine sets it.
  void limit_connections(size_t most, std::chrono::milliseconds wait);
  // Held for the whole of a write transaction; engines that allow one writer at a time lock here
  // so concurrent requests queue instead of failing as busy.
  virtual std::unique_lock<std::mutex> writer_turn() { return {}; }
  // Makes every transaction committed so far survive a power cut, for an engine whose commit
  // leaves that to later (SQLite's log is flushed here, after the writer's turn has passed on,
  // so the next round's statements run while the disk writes this one's). A write returns only
  // after it; throws when the flush failed.
  virtual void make_durable() {}
  // Closes the pooled connections not in use, with their caches; answers how many.
  size_t release_idle_connections();

private:
  friend class Lease;
  void give_back(std::unique_ptr<Connection> conn, bool writer);
  // The connection for a write transaction, given the writer's turn taken for it. An engine with
  // one writer at a time (its turn is a held lock) writes through one kept connection: its page
  // cache then stays warm from one transaction to the next, where a pooled connection's cache is
  // dropped whenever another connection has written since it was last used.
  Lease write_connection(const std::unique_lock<std::mutex> &turn);

  template <typename F>
  auto write_as(std::optional<int64_t> store, F &&work)
      -> decltype(work(std::declval<Connection &>()));

  struct Job {
    std::function<void(Connection &)> run;
    std::optional<int64_t> store; // whose rows it writes; none: the whole database's
    std::exception_ptr error;
    bool taken = false; // in a round that has started: its leader will answer it
    bool done = false;
    std::condition_variable wake; // its round is answered, or it is first in line to lead
  };
  // The writes of one store (or of the whole database) waiting for a round, and whether one of
  // theirs runs now.
  struct Lane {
    std::vector<Job *> queued;
    bool leading = false;
  };
  using LaneKey = std::optional<int64_t>;
  // Queues the job and returns once a commit has included it and made it durable (or it failed).
  void run_in_group(Job &job);
  // After a round of `finished` has ended: wakes the first job of as many waiting lanes as rounds
  // may now start, the lanes after `finished` first, so that busy stores take turns.
  void wake_next_rounds(const LaneKey &finished);
  // Runs the round's jobs, and those that queue meanwhile, in one transaction; answers whether
  // the round committed anything. Jobs taken in are added to `batch`.
  bool run_batch(std::vector<Job *> &batch, const LaneKey &lane) noexcept;
  // Moves the jobs queued in `lane` since the round began into it while the round is within its
  // window and small enough.
  void take_queued(std::vector<Job *> &batch, const LaneKey &lane,
                   std::chrono::steady_clock::time_point began);
  // make_durable for a round that committed; its writes fail when the flush failed.
  void make_round_durable(const std::vector<Job *> &batch) noexcept;
  void run_alone(Job &job);
  // Opens a write transaction of `store` on `conn` with nothing remembered from an earlier one.
  static void begin_write(Connection &conn, const LaneKey &store);
  static void run_unit(Connection &conn, const std::function<void(Connection &)> &work);
  static void undo_unit(Connection &conn) noexcept;

  std::mutex group_mutex_;
  // Lanes with a job queued or a round running; with one round at a time, every job is in the
  // lane of the whole database.
  std::map<LaneKey, Lane> lanes_;
  size_t rounds_ = 0; // running now
  size_t most_rounds_ = 1;
  std::chrono::microseconds round_window_ = kRoundWindow;

  std::mutex pool_mutex_;
  std::condition_variable pool_returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  size_t open_connections_ = 0; // lent out or idle
  size_t most_connections_ = SIZE_MAX;
  std::chrono::milliseconds pool_wait_{0};
  // The kept writer connection while no write uses it (see write_connection).
  std::unique_ptr<Connection> idle_writer_;

  // The write transaction this thread has open, if any.
  struct OpenWrite {
    Database *db = nullptr;
    Connection *conn = nullptr;
  };
  static thread_local OpenWrite open_write_;
  // Makes `conn` this thread's open write transaction of `db` for as long as it lives.
  class WriteMark {
  public:
    WriteMark(Database *db, Connection *conn) : saved_(open_write_) { open_write_ = {db, conn}; }
    ~WriteMark() { open_write_ = saved_; }

  private:
    OpenWrite saved_;
  };
};

template <typename F>
auto Database::write_as(std::optional<int64_t> store, F &&work)
    -> decltype(work(std::declval<Connection &>())) {
  using Result = decltype(work(std::declval<Connection &>()));
  if constexpr (std::is_void_v<Result>) {
    auto unit = [&](Connection &c) { work(c); };
    if (open_write_.db == this)
      return run_unit(*open_write_.conn, unit);
    Job job;
    job.run = unit;
    job.store = store;
    run_in_group(job);
  } else {
    std::optional<Result> result;
    auto unit = [&](Connection &c) { result.emplace(work(c)); };
    if (open_write_.db == this)
      run_unit(*open_write_.conn, unit);
    else {
      Job job;
      job.run = unit;
      job.store = store;
      run_in_group(job);
    }
    return std::move(*result);
  }
}

struct OpenOptions {
  // Migrations with a higher version stay pending until migrate() (0: none is applied at open).
  int migrate_up_to = INT_MAX;
  // For a database server: the most connections this process opens, and how long one statement
  // may run before the server cancels it.
  size_t pool_size = 16;
  std::chrono::milliseconds statement_timeout{30000};
  // How long a round of writes takes in the writes that queue while it runs.
  std::chrono::microseconds round_window = kRoundWindow;
};

// Opens the database at `location` with the engine it names (a postgresql:// or postgres:// URL
// for PostgreSQL, else a SQLite file), creating it when needed and applying the migrations the
// options allow. Throws StorageError.
std::unique_ptr<Database> open_database(const std::string &location,
                                        const OpenOptions &options = {});

} // namespace vesk::cloud::storage
