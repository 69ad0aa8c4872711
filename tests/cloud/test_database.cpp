/*
 * Gives tests a database on SQLite or PostgreSQL and runs SQL on it directly. An environment
 * variable picks the kind once a database is made; from then on the location string decides, a URL
 * meaning PostgreSQL and anything else a SQLite file. Errors from both libraries end up as
 * std::runtime_error, thrown after the handles are released.
 */
#include "test_database.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "storage/postgres/postgres_engine.h"

namespace vesk::cloud::testing {

namespace {

// Opens a connection for this call alone. The error text belongs to the connection or the result,
// so it is copied before either is freed, and PQfinish is needed even after a failed connect.
void exec_on(const std::string &url, const std::string &sql) {
  PGconn *conn = PQconnectdb(url.c_str());
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PQsetNoticeProcessor(
        conn, [](void *, const char *) {}, nullptr);
    PGresult *res = PQexec(conn, sql.c_str());
    if (PQresultStatus(res) != PGRES_COMMAND_OK && PQresultStatus(res) != PGRES_TUPLES_OK)
      error = PQresultErrorMessage(res);
    PQclear(res);
  }
  PQfinish(conn);
  if (!error.empty())
    throw std::runtime_error("PostgreSQL: " + error);
}

std::string database_name(const std::string &url) {
  size_t slash = url.rfind('/');
  size_t query = url.find('?', slash);
  return url.substr(slash + 1, query == std::string::npos ? query : query - slash - 1);
}

} // namespace

// Unset or empty means SQLite. A variable that names an unreadable file or an empty first line
// throws instead, so a broken setup cannot pass as a SQLite run.
std::optional<std::string> postgres_server() {
  const char *file = std::getenv("VESK_TEST_POSTGRES");
  if (!file || !*file)
    return std::nullopt;
  std::ifstream in(file);
  std::string url;
  if (!std::getline(in, url) || url.empty())
    throw std::runtime_error(std::string("no PostgreSQL URL in ") + file);
  return url;
}

std::string with_database_name(const std::string &url, const std::string &name) {
  size_t slash = url.rfind('/');
  size_t query = url.find('?', slash);
  return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

std::string new_database(const std::filesystem::path &dir, const std::string &file) {
  auto server = postgres_server();
  if (!server)
    return (dir / file).string();
  // The process id separates test processes running at once, the counter the databases within one.
  static std::atomic<int> counter{0};
  std::string name = "vesk_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  // One statement each: several in one call would share a transaction, which these refuse.
  exec_on(*server, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  exec_on(*server, "CREATE DATABASE " + name);
  return with_database_name(*server, name);
}

void drop_database(const std::string &location) {
  if (!storage::postgres::is_url(location))
    return;
  auto server = postgres_server();
  // Sent over the server's own URL, since PostgreSQL refuses to drop the database a session is
  // connected to.
  if (server)
    exec_on(*server, "DROP DATABASE IF EXISTS " + database_name(location) + " WITH (FORCE)");
}

void run_script(const std::string &location, const std::string &sql) {
  if (storage::postgres::is_url(location)) {
    // Rows written with their own ids leave the id generators behind them; they catch up here,
    // as SQLite's would by itself.
    exec_on(location, sql + R"sql(;
DO $$ DECLARE t record; BEGIN
  FOR t IN SELECT table_name FROM information_schema.columns
           WHERE table_schema = current_schema() AND column_name = 'id' AND is_identity = 'YES'
  LOOP
    EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, ''id''), '
                   'GREATEST((SELECT MAX(id) FROM %I), 1))', t.table_name, t.table_name);
  END LOOP;
END $$;)sql");
    return;
  }
  sqlite3 *raw = nullptr;
  std::string error;
  // sqlite3_open usually hands back a handle even when it fails; it carries the message and must
  // still be closed.
  if (sqlite3_open(location.c_str(), &raw) != SQLITE_OK) {
    error = sqlite3_errmsg(raw);
  } else {
    char *message = nullptr;
    if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
      error = message ? message : "unknown error";
    sqlite3_free(message);
  }
  sqlite3_close(raw);
  if (!error.empty())
    throw std::runtime_error("SQLite: " + error);
}

} // namespace vesk::cloud::testing
