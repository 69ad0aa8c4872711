#include "storage/engine.h"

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

void Database::give_back(std::unique_ptr<Connection> conn) {
  std::lock_guard lock(pool_mutex_);
  idle_.push_back(std::move(conn));
}

std::unique_ptr<Database> open_database(const std::string &location) {
  if (location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0)
    throw StorageError("this build has no PostgreSQL engine; give a SQLite file");
  return sqlite::open(location);
}

} // namespace vesk::cloud::storage
