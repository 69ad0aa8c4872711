// Password recovery from the command line, for whoever runs the service: a new generated
// password for one account, and every session of that account signed out.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "storage/engine.h"

namespace vesk::cloud::admin {

struct PasswordReset {
  std::string password; // the new password, in the clear only here; stored as a hash
  std::string email;    // as the account stores it
  int64_t revoked_sessions = 0;
};

enum class ResetFailure { UnknownEmail, HashFailed };

// Sets a new random password for the account with this e-mail (any case) and revokes its tokens,
// in one transaction.
std::variant<PasswordReset, ResetFailure> reset_password(storage::Database &db,
                                                         const std::string &email);

} // namespace vesk::cloud::admin
