#include "storage/postgres/postgres_engine.h"

#include <libpq-fe.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "storage/background_loop.h"
#include "storage/migrations.h"
#include "storage/postgres/dialect.h"
#include "storage/postgres/schema.h"

namespace vesk::cloud::storage::postgres {

namespace {

// Every process migrating the same database takes this advisory lock first, so two instances
// started together apply each migration once.
constexpr int64_t kMigrationLock = 0x7665736b; // "vesk"
// The locks of write transactions (two keys each: the class and the store, 0 for the whole
// database), apart from the migration lock's single key.
constexpr int32_t kWriteLocks = 0x76657377;      // "vesw"
constexpr int32_t kStoreWriteLocks = 0x76657373; // "vess"

// How often the tables' growth is checked (see PgDatabase::refresh_statistics).
constexpr std::chrono::seconds kStatisticsCheck{1};
// The tables of the service's schema that hold at least twice the rows they held when last
// analysed (200 rows when never analysed), as names fit for a statement. Rows updated in place
// leave a table's size and its plans as they were: the stock and the drawer's balance change with
// every sale, and counting them analysed the stores table every second and the products table
// every few thousand sales, each time making every connection plan its statements again.
constexpr const char *kGrownTables =
    "SELECT quote_ident(s.schemaname) || '.' || quote_ident(s.relname) AS name FROM "
    "pg_stat_user_tables s JOIN pg_class c ON c.oid = s.relid WHERE s.schemaname = "
    "current_schema() AND s.n_live_tup >= 2 * GREATEST(100, c.reltuples)";

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return text;
}

// Owns one result of libpq.
struct Result {
  PGresult *res = nullptr;
  explicit Result(PGresult *r) : res(r) {}
  Result(const Result &) = delete;
  Result &operator=(const Result &) = delete;
  ~Result() { PQclear(res); }
  PGresult *release() { return std::exchange(res, nullptr); }
};

class PgCursor : public Cursor {
public:
  explicit PgCursor(PGresult *res) : res_(res), rows_(PQntuples(res)), fields_(PQnfields(res)) {}
  ~PgCursor() override { PQclear(res_); }

  bool next() override { return ++row_ < rows_; }

  // Readers ask for columns mostly in select order, so the search starts after the last hit.
  int column(std::string_view name) const override {
    for (int i = 0, col = guess_; i < fields_; ++i, col = (col + 1) % fields_) {
      if (name == PQfname(res_, col)) {
        guess_ = (col + 1) % fields_;
        return col;
      }
    }
    throw StorageError("no column " + std::string(name) + " in the result");
  }

  bool is_null(int col) const override { return PQgetisnull(res_, row_, col); }

  // Whole numbers as they are; sums over whole numbers come as NUMERIC and a truth value as "t"
  // or "f", read as the number they stand for.
  int64_t integer(int col) const override {
    const char *text = PQgetvalue(res_, row_, col);
    if (text[0] == 't' || text[0] == 'f')
      return text[0] == 't';
    char *end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (*end == '.' || *end == 'e' || *end == 'E')
      return static_cast<int64_t>(std::strtod(text, nullptr));
    return value;
  }

  double real(int col) const override { return std::strtod(PQgetvalue(res_, row_, col), nullptr); }

  std::string_view text(int col) const override {
    return {PQgetvalue(res_, row_, col), static_cast<size_t>(PQgetlength(res_, row_, col))};
  }

private:
  PGresult *res_;
  int row_ = -1;
  const int rows_;
  const int fields_;
  mutable int guess_ = 0;
};

// The values of a statement's parameters as text, which the server reads as the type the
// statement gives each place.
struct TextParams {
  std::vector<std::string> storage;
  std::vector<const char *> values;

  TextParams(const Value *begin, const Value *end) {
    storage.reserve(end - begin);
    values.reserve(end - begin);
    for (const Value *v = begin; v != end; ++v) {
      switch (v->kind()) {
      case Value::Kind::Null:
        storage.emplace_back();
        break;
      case Value::Kind::Integer:
        storage.push_back(std::to_string(v->integer()));
        break;
      case Value::Kind::Real:
        storage.push_back(real_text(v->real()));
        break;
      case Value::Kind::Text:
        // The server's text cannot hold a NUL character; the text ends there.
        storage.emplace_back(v->text().c_str());
        break;
      }
    }
    for (size_t i = 0; i < storage.size(); ++i)
      values.push_back(begin[i].kind() == Value::Kind::Null ? nullptr : storage[i].c_str());
  }

  static std::string real_text(double value) {
    if (std::isnan(value))
      return "NaN";
    if (std::isinf(value))
      return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
};

class PgConnection : public Connection {
public:
  PgConnection(const std::string &url, std::chrono::milliseconds statement_timeout) {
    // Given before the URL, so a connect_timeout in the URL wins.
    const char *keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char *values[] = {"10", "vesk-cloud", url.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw Unavailable("cannot connect to the database: " + message);
    }
    // The server's notices (an extension already there, ...) are not the service's to print.
    PQsetNoticeProcessor(
        conn_, [](void *, const char *) {}, nullptr);
    script("SET statement_timeout = " + std::to_string(statement_timeout.count()));
  }

  ~PgConnection() override { PQfinish(conn_); }

  // Read committed, each statement seeing every transaction committed before it: the lock is taken
  // first, so the writes of a store (or of the whole database) see all that the one before them
  // wrote, as under a single writer. The lock is the transaction's own and ends with it, whatever
  // becomes of the connection. A store's write shares the whole database's lock and holds its
  // store's alone; a write of the whole database holds it alone.
  void begin(std::optional<int64_t> store) override {
    conflict_ = false;
    const std::string database_lock = std::to_string(kWriteLocks) + ", 0";
    // Ids beyond 32 bits wrap: two stores then share a lock, which only makes them take turns.
    script("BEGIN ISOLATION LEVEL READ COMMITTED; SELECT " +
           (store ? "pg_advisory_xact_lock_shared(" + database_lock + "), pg_advisory_xact_lock(" +
                        std::to_string(kStoreWriteLocks) + ", " +
                        std::to_string(static_cast<int32_t>(*store)) + ")"
                  : "pg_advisory_xact_lock(" + database_lock + ")"));
  }

  // A transaction that met an error is only rolled back by COMMIT, which reports no error for it:
  // that is a failure of the commit. With statements waiting, COMMIT goes in the same round trip;
  // the server skips it when one of them fails, and the transaction then stays open in error.
  void commit() override {
    if (waiting_ > 0) {
      send_text("COMMIT");
      Result last(end_pipeline());
      return;
    }
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
      rollback();
      throw StorageError("the transaction failed and was rolled back");
    }
    script("COMMIT");
  }

  void rollback() override {
    try {
      settle(); // what waits is undone with the rest
    } catch (const StorageError &) {
    }
    auto status = PQtransactionStatus(conn_);
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
      script("ROLLBACK");
  }

  bool in_transaction() const override {
    auto status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
  }

  bool must_retry() const override { return conflict_; }

  // Reads what the server sent meanwhile: a server that restarted has closed the connection.
  bool usable() const override {
    PQconsumeInput(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
  }

  void settle() override {
    if (waiting_ > 0)
      Result last(end_pipeline());
  }

  // Trusted text with any number of statements and no parameters (settings and migrations).
  void script(const std::string &sql) {
    settle();
    Result result(PQexec(conn_, sql.c_str()));
    auto status = PQresultStatus(result.res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      failed(result.res);
  }

protected:
  std::unique_ptr<Cursor> open(std::string_view sql, const Value *begin,
                               const Value *end) override {
    return std::make_unique<PgCursor>(run_prepared(sql, begin, end));
  }

  Outcome execute(std::string_view sql, const Value *begin, const Value *end) override {
    Result result(run_prepared(sql, begin, end));
    return {std::atoll(PQcmdTuples(result.res)), 0};
  }

  int64_t insert_row(std::string_view sql, const Value *begin, const Value *end) override {
    std::string returning(sql);
    returning += " RETURNING id";
    PgCursor row(run_prepared(returning, begin, end));
    if (!row.next())
      throw StorageError("the insert returned no id");
    return row.integer(0);
  }

  // In an open transaction the statement waits in libpq's pipeline for the next one whose answer
  // is read; outside one (or in a failed one) it runs at once.
  void execute_later(std::string_view sql, const Value *begin, const Value *end) override {
    if (waiting_ == 0 && PQtransactionStatus(conn_) != PQTRANS_INTRANS) {
      Result result(run_prepared(sql, begin, end));
      return;
    }
    const std::string &name = prepared(sql);
    if (waiting_ == 0 && !PQenterPipelineMode(conn_))
      failed(nullptr);
    send_prepared(name, begin, end);
  }

  // The id is read with the statement's answer, when the pipeline ends.
  void insert_row_later(std::string_view sql, const Value *begin, const Value *end,
                        std::shared_ptr<int64_t> id) override {
    if (waiting_ == 0 && PQtransactionStatus(conn_) != PQTRANS_INTRANS) {
      *id = insert_row(sql, begin, end);
      return;
    }
    execute_later(std::string(sql) + " RETURNING id", begin, end);
    new_ids_.emplace_back(waiting_ - 1, std::move(id));
  }

private:
  // Runs the statement prepared once per connection (its `?` numbered for the server); the result
  // holds rows or a command's outcome. Statements waiting in the pipeline go first, in the same
  // round trip.
  PGresult *run_prepared(std::string_view sql, const Value *begin, const Value *end) {
    const std::string &name = prepared(sql);
    if (waiting_ > 0) {
      send_prepared(name, begin, end);
      return end_pipeline();
    }
    TextParams params(begin, end);
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.values.size()),
                                 params.values.data(), nullptr, nullptr, 0));
    auto status = PQresultStatus(result.res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      failed(result.res);
    return result.release();
  }

  // Adds the statement to the pipeline; its answer is read by end_pipeline.
  void send_prepared(const std::string &name, const Value *begin, const Value *end) {
    TextParams params(begin, end);
    if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(params.values.size()),
                             params.values.data(), nullptr, nullptr, 0))
      failed(nullptr);
    ++waiting_;
  }

  // As send_prepared, for trusted text without parameters.
  void send_text(const std::string &sql) {
    if (!PQsendQueryParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
      failed(nullptr);
    ++waiting_;
  }

  // Sends the pipeline and reads every statement's answer; answers the last statement's result.
  // When one failed, the server ran none after it: throws that failure.
  PGresult *end_pipeline() {
    const int sent = std::exchange(waiting_, 0);
    auto new_ids = std::exchange(new_ids_, {});
    auto next_id = new_ids.begin();
    if (!PQpipelineSync(conn_))
      failed(nullptr);
    Result failure(nullptr), last(nullptr);
    for (int i = 0; i < sent; ++i) {
      const bool inserts = next_id != new_ids.end() && next_id->first == i;
      // Each statement's answer ends with a null result; a lost connection gives no more.
      while (PGresult *res = PQgetResult(conn_)) {
        auto status = PQresultStatus(res);
        if (inserts && status == PGRES_TUPLES_OK && PQntuples(res) == 1)
          *next_id->second = std::atoll(PQgetvalue(res, 0, 0));
        if (status == PGRES_FATAL_ERROR && !failure.res)
          failure.res = res;
        else if (i + 1 == sent && !last.res &&
                 (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
          last.res = res;
        else
          PQclear(res);
      }
      next_id += inserts ? 1 : 0;
    }
    Result sync(PQgetResult(conn_));
    const bool synced = sync.res && PQresultStatus(sync.res) == PGRES_PIPELINE_SYNC;
    if (synced)
      PQexitPipelineMode(conn_);
    if (failure.res || !synced || !last.res)
      failed(failure.res);
    return last.release();
  }

  // Prepares a statement the first time this connection runs it, which waits for the server's
  // answer: what waits in the pipeline is settled first.
  const std::string &prepared(std::string_view sql) {
    std::string key(sql);
    if (auto it = statements_.find(key); it != statements_.end())
      return it->second;
    settle();
    std::string name = "s" + std::to_string(statements_.size() + 1);
    Result result(PQprepare(conn_, name.c_str(), numbered_placeholders(sql).c_str(), 0, nullptr));
    if (PQresultStatus(result.res) != PGRES_COMMAND_OK)
      failed(result.res);
    return statements_.emplace(std::move(key), std::move(name)).first->second;
  }

  // Throws the error the server or the connection reported, classed by what the caller can do.
  [[noreturn]] void failed(PGresult *res) {
    const char *field = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    std::string state = field ? field : "";
    std::string message = trimmed(res && *PQresultErrorMessage(res) ? PQresultErrorMessage(res)
                                                                    : PQerrorMessage(conn_));
    // Deadlock, serialisation failure: the transaction is run again from its start. So is a key
    // taken meanwhile by a concurrent transaction (of another store, or outside the locks); run
    // again, the write sees the row that holds the key.
    if (state == "40001" || state == "40P01" || (state == "23505" && in_transaction())) {
      conflict_ = true;
      throw Unavailable("the write conflicted with a concurrent one: " + message);
    }
    if (PQstatus(conn_) != CONNECTION_OK || state.rfind("08", 0) == 0 || state == "57P01" ||
        state == "57P02" || state == "57P03" || state == "53300")
      throw Unavailable("the database connection was lost: " + message);
    if (state == "57014")
      throw Unavailable("a statement ran over its time limit: " + message);
    throw StorageError(message);
  }

  PGconn *conn_ = nullptr;
  bool conflict_ = false;
  int waiting_ = 0; // statements in the pipeline whose answers are still to be read
  // The inserts among them (by place in the pipeline) and where each one's new id goes.
  std::vector<std::pair<int, std::shared_ptr<int64_t>>> new_ids_;
  std::unordered_map<std::string, std::string> statements_;
};

std::string millis_since(std::chrono::steady_clock::time_point start) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
  return std::to_string(ms.count()) + " ms";
}

class PgDatabase : public Database {
public:
  PgDatabase(std::string url, const OpenOptions &options)
      : url_(std::move(url)), statement_timeout_(options.statement_timeout) {
    limit_connections(options.pool_size, std::chrono::seconds(10));
    // Rounds of different stores run side by side, leaving a quarter of the connections to the
    // reads of requests (each brief, and never held while waiting for a write).
    allow_parallel_rounds(options.pool_size * 3 / 4);
    PgConnection conn(url_, std::chrono::milliseconds(0));
    run_migrations(conn, options.migrate_up_to);
    statistics_.start(kStatisticsCheck, [this] {
      refresh_statistics();
      return false;
    });
  }

  SchemaStatus schema_status() override {
    SchemaStatus status{"postgresql", without_password(url_), 0, {}};
    auto conn = connection();
    auto tables = conn->query("SELECT COUNT(*) AS n FROM information_schema.tables WHERE "
                              "table_schema = current_schema() AND table_type = 'BASE TABLE'");
    if (tables.next())
      status.total_tables = tables.integer("n");
    status.migrations = migration_states(*conn);
    return status;
  }

  std::vector<std::string> migrate() override {
    PgConnection conn(url_, std::chrono::milliseconds(0));
    return run_migrations(conn, INT_MAX);
  }

  std::vector<std::string> optimize() override {
    PgConnection conn(url_, std::chrono::milliseconds(0));
    std::vector<std::string> output;
    auto start = std::chrono::steady_clock::now();
    conn.script("ANALYZE");
    output.push_back("ANALYZE: statistics refreshed in " + millis_since(start));
    // Idle connections hold prepared statements; new ones start empty.
    size_t released = release_idle_connections();
    output.push_back("Connection caches released: " + std::to_string(released) +
                     " idle connection(s)");
    return output;
  }

protected:
  std::unique_ptr<Connection> open_connection() override {
    return std::make_unique<PgConnection>(url_, statement_timeout_);
  }

private:
  // The server plans a prepared statement once per connection and keeps the plan until the
  // table's statistics change. A plan made while a table was nearly empty may read every row of a
  // store through the wrong index, and it stays while the table grows, until autovacuum next
  // analyses the table: a minute or more, in which a fresh database's sales slow down as it fills.
  // So a table is analysed as soon as it has changed by as many rows as it held when last analysed
  // (about once each time it doubles), and every connection plans its statements again.
  void refresh_statistics() {
    try {
      if (!upkeep_)
        upkeep_ = std::make_unique<PgConnection>(url_, std::chrono::milliseconds(0));
      std::vector<std::string> grown;
      for (auto rows = upkeep_->query(kGrownTables); rows.next();)
        grown.push_back(rows.text("name"));
      for (const std::string &table : grown)
        upkeep_->script("ANALYZE " + table);
    } catch (const std::exception &) {
      upkeep_.reset(); // the server is away; the next pass connects again
    }
  }

  // Applies the pending migrations up to `last` as one batch, each in its own transaction; the
  // lines to report.
  std::vector<std::string> run_migrations(PgConnection &conn, int last) {
    conn.script("SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")");
    struct Unlock {
      PgConnection &conn;
      ~Unlock() {
        try {
          conn.script("SELECT pg_advisory_unlock(" + std::to_string(kMigrationLock) + ")");
        } catch (...) {
        }
      }
    } unlock{conn};
    conn.script(kLedgerTable);
    int64_t batch = 1;
    {
      auto next = conn.query("SELECT COALESCE(MAX(batch), 0) + 1 AS batch FROM schema_migrations");
      if (next.next())
        batch = next.integer("batch");
    }
    std::vector<std::string> output;
    for (const Migration &m : migrations()) {
      if (m.version > last)
        break;
      if (conn.query("SELECT 1 AS applied FROM schema_migrations WHERE version = ?", {m.version})
              .next())
        continue;
      auto start = std::chrono::steady_clock::now();
      try {
        std::string sql =
            m.postgres ? std::string(m.postgres) : postgres_types(m.sql_for(Dialect::Sqlite));
        conn.script("BEGIN;\n" + sql +
                    ";\nINSERT INTO schema_migrations (version, applied_at, batch) VALUES (" +
                    std::to_string(m.version) +
                    ", to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), " +
                    std::to_string(batch) + ");\nCOMMIT;");
      } catch (const std::exception &e) {
        conn.rollback();
        output.push_back("Failed: " + migration_name(m) + ": " + e.what());
        throw MigrationFailed(migration_name(m) + ": " + e.what(), std::move(output));
      }
      output.push_back("Migrated: " + migration_name(m) + " (" + millis_since(start) + ", batch " +
                       std::to_string(batch) + ")");
    }
    if (output.empty())
      output.push_back("Nothing to migrate: every migration has been applied.");
    return output;
  }

  std::string url_;
  std::chrono::milliseconds statement_timeout_;
  std::unique_ptr<PgConnection> upkeep_; // refresh_statistics' own, outside the pool
  BackgroundLoop statistics_;            // last: stopped before what its passes use goes
};

} // namespace

bool is_url(const std::string &location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string without_password(const std::string &url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos)
    return url;
  size_t authority = scheme + 3;
  size_t path = url.find_first_of("/?", authority);
  std::string host_part =
      url.substr(authority, path == std::string::npos ? path : path - authority);
  std::string rest = path == std::string::npos ? "" : url.substr(path);
  if (size_t at = host_part.rfind('@'); at != std::string::npos) {
    std::string user = host_part.substr(0, at);
    user = user.substr(0, user.find(':'));
    host_part = user + host_part.substr(at);
  }
  // A password may also come as a parameter of the query.
  if (size_t query = rest.find('?'); query != std::string::npos) {
    std::string kept, params = rest.substr(query + 1);
    size_t from = 0;
    while (from <= params.size()) {
      size_t to = params.find('&', from);
      std::string param = params.substr(from, to == std::string::npos ? to : to - from);
      if (param.rfind("password=", 0) != 0 && !param.empty())
        kept += (kept.empty() ? "" : "&") + param;
      if (to == std::string::npos)
        break;
      from = to + 1;
    }
    rest = rest.substr(0, query) + (kept.empty() ? "" : "?" + kept);
  }
  return url.substr(0, authority) + host_part + rest;
}

std::unique_ptr<Database> open(const std::string &url, const OpenOptions &options) {
  // The parser's own message may quote the URL, password and all.
  char *error = nullptr;
  PQconninfoOption *parsed = PQconninfoParse(url.c_str(), &error);
  PQfreemem(error);
  if (!parsed)
    throw StorageError("the database URL " + without_password(url) + " is not valid");
  PQconninfoFree(parsed);
  return std::make_unique<PgDatabase>(url, options);
}

} // namespace vesk::cloud::storage::postgres
