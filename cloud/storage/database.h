// Narrow SQLite layer: a pool of connections in WAL mode, cached prepared statements, and one
// in-process writer at a time so concurrent requests never spin on SQLITE_BUSY.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vesk::cloud::storage {

// A value bound to a statement parameter.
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

class StorageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A cached prepared statement with its parameters bound; reset when it goes out of scope.
class Statement {
public:
  explicit Statement(sqlite3_stmt *stmt) : stmt_(stmt) {}
  Statement(Statement &&other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement(const Statement &) = delete;
  ~Statement();

  // Advances to the next row; false when there is none.
  bool next();
  bool is_null(int col) const;
  int64_t integer(int col) const;
  double real(int col) const;
  std::string text(int col) const;
  // The column's text without a copy; valid until the next step or the statement's end.
  std::string_view text_view(int col) const;
  std::optional<int64_t> optional_integer(int col) const;

private:
  sqlite3_stmt *stmt_;
};

class Connection {
public:
  explicit Connection(const std::string &path);
  ~Connection();
  Connection(const Connection &) = delete;

  Statement query(std::string_view sql, std::initializer_list<Value> params = {});
  Statement query(std::string_view sql, const std::vector<Value> &params);
  // Runs a statement that returns no rows; answers the number of changed rows.
  int run(std::string_view sql, std::initializer_list<Value> params = {});
  int run(std::string_view sql, const std::vector<Value> &params);
  int64_t last_insert_id() const;
  // Executes trusted schema text (migrations only); no parameters.
  void execute_script(const std::string &sql);

private:
  sqlite3_stmt *prepared(std::string_view sql);
  void bind(sqlite3_stmt *stmt, const Value *begin, const Value *end);

  sqlite3 *db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt *> cache_;
};

class Database;

// A connection borrowed from the pool, handed back when the lease ends.
class Lease {
public:
  Lease(Database &db, std::unique_ptr<Connection> conn) : db_(&db), conn_(std::move(conn)) {}
  Lease(Lease &&) = default;
  ~Lease();
  Connection &operator*() { return *conn_; }
  Connection *operator->() { return conn_.get(); }

private:
  Database *db_;
  std::unique_ptr<Connection> conn_;
};

class Database {
public:
  // Opens (creating when needed) the file and applies pending migrations. Throws StorageError.
  explicit Database(std::string path);
  ~Database();

  Lease connection();
  // Runs `work` inside BEGIN IMMEDIATE ... COMMIT; rolls back and rethrows when it throws.
  template <typename F> auto write(F &&work) -> decltype(work(std::declval<Connection &>()));
  const std::string &path() const { return path_; }

private:
  friend class Lease;
  void give_back(std::unique_ptr<Connection> conn);
  void begin(Connection &c);
  void commit(Connection &c);
  void rollback(Connection &c);

  std::string path_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::mutex writer_;
};

template <typename F>
auto Database::write(F &&work) -> decltype(work(std::declval<Connection &>())) {
  std::lock_guard writer_lock(writer_);
  Lease lease = connection();
  begin(*lease);
  try {
    if constexpr (std::is_void_v<decltype(work(*lease))>) {
      work(*lease);
      commit(*lease);
    } else {
      auto result = work(*lease);
      commit(*lease);
      return result;
    }
  } catch (...) {
    rollback(*lease);
    throw;
  }
}

} // namespace vesk::cloud::storage
