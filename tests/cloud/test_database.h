// Where each test keeps its data: a SQLite file in the test's folder, or, when the suite runs
// against PostgreSQL (VESK_TEST_POSTGRES names the file holding the sandbox server's URL), a
// database of its own on that server.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vesk::cloud::testing {

// The URL of the PostgreSQL server the suite runs against, or nothing when it runs on SQLite.
std::optional<std::string> postgres_server();

// A new, empty database for one test: a file `file` in `dir`, or a fresh database on the server.
std::string new_database(const std::filesystem::path &dir, const std::string &file = "cloud.db");

// Removes a database made by new_database from the server (a file goes with its folder).
void drop_database(const std::string &location);

// The location's database URL on the same server, for another database name.
std::string with_database_name(const std::string &url, const std::string &name);

// Runs trusted SQL text (several statements) on the database at `location`, outside the service.
void run_script(const std::string &location, const std::string &sql);

} // namespace vesk::cloud::testing
