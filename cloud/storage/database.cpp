/*
 * Runs SQL on SQLite connections lent from a pool. Database::connection lends an idle connection
 * or opens one, Connection::query finds or prepares the statement and binds its values, and the
 * returned Statement steps through the rows. Leases put connections back into idle_, which
 * pool_mutex_ guards. A Statement must end before its lease, and a lease before the Database,
 * because each uses what the next one owns.
 */
#include "storage/database.h"

#include <sqlite3.h>

#include "storage/migrations.h"

namespace vesk::cloud::storage {

namespace {

void check(int rc, sqlite3 *db, const char *what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

} // namespace

// The sqlite3_stmt belongs to the connection's cache, so it is reset for reuse, not finalized; the
// reset also ends the read it held open. A moved-from Statement holds null and does nothing.
Statement::~Statement() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

bool Statement::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE)
    return false;
  throw StorageError(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
}

bool Statement::is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::real(int col) const { return sqlite3_column_double(stmt_, col); }

std::string Statement::text(int col) const {
  auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
  // The byte count is asked for after the text, since fetching the text may convert the value. SQL
  // NULL comes back as an empty string.
  return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
}

std::string_view Statement::text_view(int col) const {
  auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, col));
  return p ? std::string_view(p, sqlite3_column_bytes(stmt_, col)) : std::string_view();
}

std::optional<int64_t> Statement::optional_integer(int col) const {
  if (is_null(col))
    return std::nullopt;
  return integer(col);
}

Connection::Connection(const std::string &path) {
  int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can return a handle even when opening fails. The message is read before the close,
    // and the close is needed here because a constructor that throws never reaches the destructor.
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    throw StorageError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 10000);
  // WAL lets readers run beside the single writer; NORMAL sync is durable across process crashes
  // and loses at most the last commits on power loss, which the terminals' queues re-send.
  execute_script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
                 "PRAGMA temp_store=MEMORY;");
}

Connection::~Connection() {
  // sqlite3_close refuses to close while prepared statements remain, so the cache is finalized
  // first.
  for (auto &[sql, stmt] : cache_)
    sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

// The cache is keyed by the exact SQL text, so two live Statements with the same text on one
// connection would share one sqlite3_stmt; the first must end before the second is queried.
sqlite3_stmt *Connection::prepared(std::string_view sql) {
  std::string key(sql);
  if (auto it = cache_.find(key); it != cache_.end())
    return it->second;
  sqlite3_stmt *stmt = nullptr;
  check(sqlite3_prepare_v3(db_, key.data(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr),
        db_, "prepare");
  cache_.emplace(std::move(key), stmt);
  return stmt;
}

void Connection::bind(sqlite3_stmt *stmt, const Value *begin, const Value *end) {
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
      // SQLITE_TRANSIENT makes SQLite copy the text, as the values may be gone before the
      // statement is stepped.
      rc = sqlite3_bind_text(stmt, index, v->text().data(), static_cast<int>(v->text().size()),
                             SQLITE_TRANSIENT);
      break;
    }
    check(rc, db_, "bind");
  }
}

Statement Connection::query(std::string_view sql, std::initializer_list<Value> params) {
  sqlite3_stmt *stmt = prepared(sql);
  bind(stmt, params.begin(), params.end());
  return Statement(stmt);
}

Statement Connection::query(std::string_view sql, const std::vector<Value> &params) {
  sqlite3_stmt *stmt = prepared(sql);
  bind(stmt, params.data(), params.data() + params.size());
  return Statement(stmt);
}

int Connection::run(std::string_view sql, std::initializer_list<Value> params) {
  Statement s = query(sql, params);
  s.next();
  // Only INSERT, UPDATE and DELETE set this count; after BEGIN or COMMIT it still shows the
  // earlier one.
  return sqlite3_changes(db_);
}

int Connection::run(std::string_view sql, const std::vector<Value> &params) {
  Statement s = query(sql, params);
  s.next();
  return sqlite3_changes(db_);
}

int64_t Connection::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

void Connection::execute_script(const std::string &sql) {
  char *error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError(message);
  }
}

Lease::~Lease() {
  if (conn_)
    db_->give_back(std::move(conn_));
}

Database::Database(std::string path) : path_(std::move(path)) {
  Lease lease = connection();
  apply_migrations(*lease);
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
  // Opened outside the lock, so a slow open does not hold up others borrowing or returning
  // connections.
  return Lease(*this, std::make_unique<Connection>(path_));
}

void Database::give_back(std::unique_ptr<Connection> conn) {
  std::lock_guard lock(pool_mutex_);
  idle_.push_back(std::move(conn));
}

// IMMEDIATE takes the write lock at the start, so the transaction need not upgrade from a read
// lock at its first write.
void Database::begin(Connection &c) { c.run("BEGIN IMMEDIATE"); }
void Database::commit(Connection &c) { c.run("COMMIT"); }
void Database::rollback(Connection &c) {
  // write() calls this while handling an exception, and an error leaving here would replace the
  // one being handled.
  try {
    c.run("ROLLBACK");
  } catch (const StorageError &) {
    // The transaction was already rolled back by SQLite itself.
  }
}

} // namespace vesk::cloud::storage
