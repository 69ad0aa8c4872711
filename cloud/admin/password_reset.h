// Password recovery from the command line, for whoever runs the service: a new generated
// password for one account, every session of that account signed out, and an entry in the audit
// trail.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "storage/engine.h"

namespace vesk::cloud::admin {

// How the audit trail shows a reset: its event code, the initiator's name and the origin.
inline constexpr const char *kPasswordResetAction = "PASSWORD_RESET";
inline constexpr const char *kCommandLineInitiator = "Command line (vesk-cloud --reset-password)";
inline constexpr const char *kCommandLineOrigin = "local";

struct PasswordReset {
  std::string password; // the new password, in the clear only here; stored as a hash
  std::string email;    // as the account stores it
  int64_t revoked_sessions = 0;
};

enum class ResetFailure { UnknownEmail, HashFailed };

// Sets a new random password for the account with this e-mail (any case), revokes its tokens and
// records the reset in the audit trail, in one transaction.
std::variant<PasswordReset, ResetFailure> reset_password(storage::Database &db,
                                                         const std::string &email);

} // namespace vesk::cloud::admin
