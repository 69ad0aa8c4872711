#include "admin/password_reset.h"

#include "security/credentials.h"
#include "storage/tokens.h"
#include "storage/users.h"

namespace vesk::cloud::admin {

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
    return reset;
  });
}

} // namespace vesk::cloud::admin
