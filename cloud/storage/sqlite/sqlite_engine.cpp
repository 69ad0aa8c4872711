#include "storage/sqlite/sqlite_engine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "storage/sqlite/migrate.h"
#include "storage/sqlite/order_search.h"

namespace vesk::cloud::storage::sqlite {

namespace {

// Step results count as success here, so one test serves calls that answer OK, ROW or DONE.
// Without a handle the text comes from the code alone.
void check(int rc, sqlite3 *db, const char *what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// A prepared statement kept for the connection's life, with its result column names.
struct Prepared {
  // Owned through the connection's cache and finalized in its destructor; cursors merely borrow
  // it.
  sqlite3_stmt *stmt = nullptr;
  std::vector<std::string> columns;
};

// Borrows a cached statement for one run. Two cursors for the same SQL text on one connection
// would share that statement, so the first has to end before the text is run again.
class SqliteCursor : public Cursor {
public:
  explicit SqliteCursor(Prepared &prepared) : p_(prepared) {}
  ~SqliteCursor() override {
    // Reset ends the read and its locks and makes the statement bindable again; it keeps the bound
    // values, so these are cleared separately.
    sqlite3_reset(p_.stmt);
    sqlite3_clear_bindings(p_.stmt);
  }

  bool next() override {
    int rc = sqlite3_step(p_.stmt);
    if (rc == SQLITE_ROW)
      return true;
    if (rc == SQLITE_DONE)
      return false;
    throw StorageError(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(p_.stmt)));
  }

  // Readers ask for columns mostly in select order, so the search starts after the last hit.
  int column(std::string_view name) const override {
    const int count = static_cast<int>(p_.columns.size());
    // With columns id, name, email, a hit on name leaves guess_ at 2, so email is found on the
    // first test and guess_ wraps to 0, ready for the next row's id. With no columns the loop
    // body, and so the modulo by zero, is not reached.
    for (int i = 0, col = guess_; i < count; ++i, col = (col + 1) % count) {
      if (p_.columns[col] == name) {
        guess_ = (col + 1) % count;
        return col;
      }
    }
    throw StorageError("no column " + std::string(name) + " in " + sqlite3_sql(p_.stmt));
  }

  // NULL reads as 0 through integer() and real() and as an empty view through text(), so this test
  // is what tells it from a real zero or empty text.
  bool is_null(int col) const override { return sqlite3_column_type(p_.stmt, col) == SQLITE_NULL; }
  int64_t integer(int col) const override { return sqlite3_column_int64(p_.stmt, col); }
  double real(int col) const override { return sqlite3_column_double(p_.stmt, col); }
  std::string_view text(int col) const override {
    // The text call comes before the byte count, because it may convert the value and so change
    // its length. The view points into SQLite's memory and ends with the next step or reset; copy
    // it to keep it.
    auto *p = reinterpret_cast<const char *>(sqlite3_column_text(p_.stmt, col));
    return p ? std::string_view(p, sqlite3_column_bytes(p_.stmt, col)) : std::string_view();
  }

private:
  Prepared &p_;
  mutable int guess_ = 0;
};

class SqliteConnection : public Connection {
public:
  explicit SqliteConnection(const std::string &path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw StorageError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    // WAL lets readers run beside the single writer. With NORMAL a commit writes the log without
    // flushing it; the database flushes it after each round of writes and before any of them is
    // answered (SqliteDatabase::make_durable), so a sale acknowledged to a terminal (which then
    // forgets its copy) survives a power cut, while the next round runs during the flush.
    // The log is folded into the database file (a checkpoint, with two flushes, inside the
    // committing writer's turn) every 10,000 pages rather than SQLite's 1,000: a sale rewrites the
    // same few dozen pages, so a checkpoint copies barely more for ten times the log.
    script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=10000;"
           "PRAGMA foreign_keys=ON; PRAGMA temp_store=MEMORY;");
  }

  ~SqliteConnection() override {
    // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
    // ones.
    for (auto &[sql, prepared] : cache_)
      sqlite3_finalize(prepared.stmt);
    sqlite3_close(db_);
  }

  // The trigram index finds any text of three characters or more; shorter texts, and tables
  // without an index, are tested with LIKE as the base form does.
  Condition text_contains(std::string_view index, std::string_view key,
                          std::span<const std::string_view> columns,
                          const std::string &text) override {
    std::optional<Condition> ids = text_match_ids(index, text);
    if (!ids)
      return Connection::text_contains(index, key, columns, text);
    return {std::string(key) + " IN (" + ids->sql + ")", std::move(ids->params)};
  }

  std::optional<Condition> text_match_ids(std::string_view index,
                                          const std::string &text) override {
    if (index.empty() || characters(text) < 3)
      return std::nullopt;
    std::string phrase = "\"";
    for (char c : text)
      phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
    phrase += '"';
    if (index == kOrderTextIndex) {
      static constexpr std::array<std::string_view, 3> columns{"inv_id", "customer_name",
                                                               "customer_phone"};
      return order_ids_containing(*this, phrase,
                                  Connection::text_contains(index, "id", columns, text));
    }
    std::string table(index);
    return Condition{"SELECT rowid AS id FROM " + table + " WHERE " + table + " MATCH ?", {phrase}};
  }

  int64_t catch_up_text_indexes(int64_t most) override { return index_new_orders(*this, most); }
  bool text_indexes_behind() override { return orders_past_index(*this); }

  // One writer at a time (the writer's turn and the database lock): no store needs a lock of its
  // own.
  void begin(std::optional<int64_t>) override { execute("BEGIN IMMEDIATE", nullptr, nullptr); }
  // A COMMIT that SQLite refuses (a deferred constraint, a full disk) leaves the transaction open;
  // it is ended here, as a failed commit ends it on a server.
  void commit() override {
    try {
      execute("COMMIT", nullptr, nullptr);
    } catch (...) {
      try {
        rollback();
      } catch (...) {
      }
      throw;
    }
  }
  void rollback() override {
    if (!sqlite3_get_autocommit(db_))
      script("ROLLBACK");
  }
  bool in_transaction() const override { return !sqlite3_get_autocommit(db_); }

  // Trusted schema text with several statements and no parameters (migrations only).
  void script(const std::string &sql) {
    // SQLite allocates this message, so it is copied and freed before the throw. Statements ahead
    // of the failing one keep their effect unless the script runs inside a transaction.
    char *error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw StorageError(message);
    }
  }

protected:
  std::unique_ptr<Cursor> open(std::string_view sql, const Value *begin,
                               const Value *end) override {
    Prepared &p = prepared(sql);
    bind(p.stmt, begin, end);
    return std::make_unique<SqliteCursor>(p);
  }

  // Steps once and reads the counters afterwards. Both belong to the connection, so after a
  // statement such as BEGIN they still show the last row change.
  Outcome execute(std::string_view sql, const Value *begin, const Value *end) override {
    Prepared &p = prepared(sql);
    bind(p.stmt, begin, end);
    SqliteCursor step(p);
    step.next();
    return {sqlite3_changes(db_), sqlite3_last_insert_rowid(db_)};
  }

private:
  static size_t characters(const std::string &utf8) {
    size_t count = 0;
    // Counts the bytes that don't continue a UTF-8 sequence: "né" has three bytes, but the last is
    // a continuation byte, so the result is 2.
    for (unsigned char c : utf8)
      count += (c & 0xC0) != 0x80;
    return count;
  }

  // The exact SQL text is the key, so a difference of one space prepares a second statement. A
  // failed prepare throws before anything is cached.
  Prepared &prepared(std::string_view sql) {
    std::string key(sql);
    if (auto it = cache_.find(key); it != cache_.end())
      return it->second;
    Prepared p;
    check(sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()),
                             SQLITE_PREPARE_PERSISTENT, &p.stmt, nullptr),
          db_, "prepare");
    for (int i = 0, n = sqlite3_column_count(p.stmt); i < n; ++i)
      p.columns.emplace_back(sqlite3_column_name(p.stmt, i));
    return cache_.emplace(std::move(key), std::move(p)).first->second;
  }

  void bind(sqlite3_stmt *stmt, const Value *begin, const Value *end) {
    // SQLite numbers parameters from 1.
    int index = 1;
    for (const Value *v = begin; v != end; ++v, ++index) {
      int rc = SQLITE_OK;
      switch (v->kind()) {
      case Value::Kind::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
      case Value::Kind::Integer:
        rc = sqlite3_bind_int64(stmt, index, v->integer());
        break;
      case Value::Kind::Real:
        rc = sqlite3_bind_double(stmt, index, v->real());
        break;
      case Value::Kind::Text:
        // TRANSIENT makes SQLite copy the text, since the caller's values may be gone while the
        // cursor is still stepping.
        rc = sqlite3_bind_text(stmt, index, v->text().data(), static_cast<int>(v->text().size()),
                               SQLITE_TRANSIENT);
        break;
      }
      check(rc, db_, "bind");
    }
  }

  sqlite3 *db_ = nullptr;
  // Cursors hold references into this map; unordered_map keeps them valid as it grows. Entries
  // stay until the connection closes.
  std::unordered_map<std::string, Prepared> cache_;
};

// Uses the steady clock, so a change of the system time can't distort it. Fractions are dropped:
// 1.9 ms reads "1 ms".
std::string millis_since(std::chrono::steady_clock::time_point start) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
  return std::to_string(ms.count()) + " ms";
}

class SqliteDatabase : public Database {
public:
  SqliteDatabase(std::string path, int migrate_up_to) : path_(std::move(path)) {
    SqliteConnection conn(path_);
    run_migrations(conn, migrate_up_to);
    make_durable();
  }

  SchemaStatus schema_status() override {
    SchemaStatus status{"sqlite", path_, 0, {}};
    auto conn = connection();
    auto tables = conn->query("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table' AND "
                              "name NOT LIKE 'sqlite_%'");
    if (tables.next())
      status.total_tables = tables.integer("n");
    status.migrations = migration_states(*conn);
    return status;
  }

  std::vector<std::string> migrate() override {
    auto turn = writer_turn();
    SqliteConnection conn(path_);
    auto output = run_migrations(conn, INT_MAX);
    make_durable();
    return output;
  }

  std::vector<std::string> optimize() override {
    auto turn = writer_turn();
    SqliteConnection conn(path_);
    std::vector<std::string> output;
    auto start = std::chrono::steady_clock::now();
    // A sampled ANALYZE stays quick on tables of millions of rows.
    conn.script("PRAGMA analysis_limit = 1000; ANALYZE;");
    output.push_back("ANALYZE (sampled, analysis_limit 1000): statistics refreshed in " +
                     millis_since(start));
    start = std::chrono::steady_clock::now();
    conn.script("PRAGMA optimize;");
    output.push_back("PRAGMA optimize: done in " + millis_since(start));
    start = std::chrono::steady_clock::now();
    // Comes after ANALYZE so that the pages it wrote to the log are moved into the database file
    // too, before the log is cut to zero length.
    auto checkpoint = conn.query("PRAGMA wal_checkpoint(TRUNCATE)");
    if (checkpoint.next())
      output.push_back(
          "PRAGMA wal_checkpoint(TRUNCATE): busy " + std::to_string(checkpoint.integer("busy")) +
          ", log frames " + std::to_string(checkpoint.integer("log")) + ", checkpointed " +
          std::to_string(checkpoint.integer("checkpointed")) + ", in " + millis_since(start));
    // Idle connections hold prepared statements and page caches; new ones start empty.
    size_t released = release_idle_connections();
    output.push_back("Connection caches released: " + std::to_string(released) +
                     " idle connection(s)");
    return output;
  }

protected:
  std::unique_ptr<Connection> open_connection() override {
    return std::make_unique<SqliteConnection>(path_);
  }
  // The turn lasts as long as the returned lock. The mutex is not recursive: a thread already
  // holding a turn would deadlock by asking for another.
  std::unique_lock<std::mutex> writer_turn() override { return std::unique_lock(writer_); }

  // Flushes the log, which holds every transaction committed since the last checkpoint (a
  // checkpoint flushes the database file itself before the log is used again). The log is opened
  // anew each time: it is replaced when every connection has closed. SQLite keeps no locks on it,
  // so closing this descriptor releases none of its locks.
  void make_durable() override {
    const std::string log = path_ + "-wal";
    int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT)
        return; // no log: the last connection to close folded it into the flushed database file
      throw Unavailable("cannot open " + log + ": " + std::strerror(errno));
    }
    const int flushed = ::fdatasync(fd);
    const int error = errno;
    ::close(fd);
    if (flushed != 0)
      throw Unavailable("cannot flush " + log + ": " + std::strerror(error));
  }

private:
  // Applies the pending migrations up to `last` as one batch; the lines to report.
  std::vector<std::string> run_migrations(SqliteConnection &conn, int last) {
    conn.script(kLedgerTable);
    // A ledger without the batch column gets it here, and its existing rows count as batch 1. This
    // has to precede the MAX(batch) query, which needs the column.
    if (!conn.query("SELECT 1 AS found FROM pragma_table_info('schema_migrations') WHERE name = "
                    "'batch'")
             .next())
      conn.script("ALTER TABLE schema_migrations ADD COLUMN batch INTEGER NOT NULL DEFAULT 1");
    // The statement is finished before the migrations run: an open read would lock the tables
    // they drop.
    int64_t batch = 1;
    {
      // Batches 1, 1 and 2 give 3; an empty ledger gives 0 + 1 = 1. Every migration of this run
      // shares the number.
      auto next = conn.query("SELECT COALESCE(MAX(batch), 0) + 1 AS batch FROM schema_migrations");
      if (next.next())
        batch = next.integer("batch");
    }
    std::vector<std::string> output;
    try {
      apply_migrations(
          [&](const std::string &sql) { conn.script(sql); },
          [&](int version) {
            return conn
                .query("SELECT 1 AS applied FROM schema_migrations WHERE version = ?", {version})
                .next();
          },
          last, batch,
          [&](const Migration &m, int64_t ms) {
            output.push_back("Migrated: " + migration_name(m) + " (" + std::to_string(ms) +
                             " ms, batch " + std::to_string(batch) + ")");
          });
    } catch (const std::exception &e) {
      // The lines of migrations finished before the failure travel with the exception, so the
      // caller can still report them.
      output.push_back(std::string("Failed: ") + e.what());
      throw MigrationFailed(e.what(), std::move(output));
    }
    if (output.empty())
      output.push_back("Nothing to migrate: every migration has been applied.");
    return output;
  }

  std::string path_;
  std::mutex writer_;
};

} // namespace

// Creates one folder level at most; a missing grandparent makes mkdir fail. A bare file name has
// no parent and skips that step.
std::unique_ptr<Database> open(const std::string &path, const OpenOptions &options) {
  // Created owner-only before SQLite opens it; its journal files take the same mode.
  std::filesystem::path file(path);
  if (file.has_parent_path() && !std::filesystem::exists(file.parent_path()))
    if (::mkdir(file.parent_path().c_str(), 0700) != 0)
      throw StorageError("cannot create the folder " + file.parent_path().string());
  // Without O_TRUNC an existing database keeps its content, and its mode as well. The descriptor
  // is closed before SQLite opens the file, because closing any descriptor of a file drops the
  // process's POSIX locks on it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    throw StorageError("cannot open " + path);
  ::close(fd);
  return std::make_unique<SqliteDatabase>(path, options.migrate_up_to);
}

} // namespace vesk::cloud::storage::sqlite
