#include "admin/password_reset.h"

#include "api/clock.h"
#include "security/credentials.h"
#include "storage/platform/audit_log.h"
#include "storage/tokens.h"
#include "storage/users.h"

namespace vesk::cloud::admin {

namespace {

// The reset is no request of a signed-in user: the audit trail names the command line as the
// initiator and the machine itself as the origin.
void record_reset(storage::Connection &c, const storage::User &user, int64_t revoked_sessions) {
  storage::platform::AuditEntry entry;
  entry.action = kPasswordResetAction;
  entry.details = "Password of User '" + user.name + "' <" + user.email + "> (#" +
                  std::to_string(user.id) + ") reset from the command line; " +
                  std::to_string(revoked_sessions) + " session(s) signed out";
  entry.user_name = kCommandLineInitiator;
  entry.store_id = user.store_id;
  entry.ip_address = kCommandLineOrigin;
  entry.created_at = api::clock::now_iso();
  storage::platform::insert_audit_entry(c, entry);
}

} // namespace

std::variant<PasswordReset, ResetFailure> reset_password(storage::Database &db,
                                                         const std::string &email) {
  PasswordReset reset;
  reset.password = security::random_password();
  // Hashed before the transaction: argon2id takes a while and the writer lock need not wait.
  const std::string hash = security::hash_password(reset.password);
  if (hash.empty())
    return ResetFailure::HashFailed;
  return db.write([&](storage::Connection &c) -> std::variant<PasswordReset, ResetFailure> {
    auto user = storage::find_user_by_email(c, email);
    if (!user)
      return ResetFailure::UnknownEmail;
    reset.email = user->email;
    storage::set_password_hash(c, user->id, hash);
    reset.revoked_sessions = storage::delete_user_tokens(c, user->id);
    record_reset(c, *user, reset.revoked_sessions);
    return reset;
  });
}

} // namespace vesk::cloud::admin
