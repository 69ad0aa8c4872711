#include "seed/bootstrap.h"

#include "api/clock.h"
#include "security/credentials.h"
#include "seed/demo_data.h"

namespace vesk::cloud::seed {

namespace {

bool user_exists(storage::Database &db, const std::string &sql, storage::Value value) {
  auto conn = db.connection();
  return conn->query(sql, {std::move(value)}).next();
}

std::string password_for(const Account &account, const char *who, std::ostream &log) {
  if (account.password && !account.password->empty())
    return *account.password;
  std::string generated = security::random_password();
  log << "vesk-cloud: " << who << " " << account.email << " signs in with the generated password "
      << generated << " (shown only now)\n";
  return generated;
}

} // namespace

void ensure_operator(storage::Database &db, const Account &account, std::ostream &log) {
  if (user_exists(db, "SELECT 1 FROM users WHERE rank = ?", "Super Admin"))
    return;
  std::string hash = security::hash_password(password_for(account, "platform operator", log));
  db.write([&](storage::Connection &c) {
    c.run("INSERT INTO users (store_id, name, email, password_hash, rank, role, created_at) VALUES "
          "(NULL, 'Platform Operator', ?, ?, 'Super Admin', 'Operator', ?)",
          {account.email, hash, api::clock::now_iso()});
  });
}

void ensure_demo_store(storage::Database &db, const Account &owner, int products,
                       std::ostream &log) {
  if (user_exists(db, "SELECT 1 FROM users WHERE email = ?", owner.email))
    return;
  std::string hash = security::hash_password(password_for(owner, "demo store owner", log));
  db.write([&](storage::Connection &c) { write_demo_store(c, owner.email, hash, products); });
}

} // namespace vesk::cloud::seed
