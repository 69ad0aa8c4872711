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

std::unique_ptr<Database> open_database(const std::string &location, const OpenOptions &options) {
  if (location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0)
    throw StorageError("this build has no PostgreSQL engine; give a SQLite file");
  return sqlite::open(location, options);
}

} // namespace vesk::cloud::storage
