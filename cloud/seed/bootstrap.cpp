/*
 * Creates the platform operator and the demo store when they are missing. Both functions look for
 * the account first and return if it is there, so they can run at each start. The password is
 * settled and hashed before db.write, which keeps the slow hash out of the transaction.
 */
#include "seed/bootstrap.h"

#include "api/clock.h"
#include "security/credentials.h"
#include "seed/demo_data.h"
#include "storage/users.h"

namespace vesk::cloud::seed {

namespace {

// An empty password counts as none given. The accounts store just the hash, so the log line is the
// one place a generated password can be read.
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
  if (storage::any_user_with_rank(*db.connection(), "Super Admin"))
    return;
  std::string hash = security::hash_password(password_for(account, "platform operator", log));
  db.write([&](storage::Connection &c) {
    storage::User op;
    op.name = "Platform Operator", op.email = account.email, op.password_hash = hash;
    op.rank = "Super Admin", op.role = "Operator", op.created_at = api::clock::now_iso();
    storage::insert_user(c, op);
  });
}

void ensure_demo_store(storage::Database &db, const Account &owner, int products, std::ostream &log,
                       const DemoHistory &history) {
  // Checked before password_for, so no password is logged for an owner that already exists.
  if (storage::email_taken(*db.connection(), owner.email))
    return;
  std::string hash = security::hash_password(password_for(owner, "demo store owner", log));
  db.write(
      [&](storage::Connection &c) { write_demo_store(c, owner.email, hash, products, history); });
}

} // namespace vesk::cloud::seed
