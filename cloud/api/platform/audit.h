// The service's audit trail: routes record what they changed, who asked and from where, in the
// same transaction as the change, so an undone change leaves no entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "api/call.h"
#include "storage/engine.h"

namespace vesk::cloud::api::audit {

// Records `action` (an event code in capitals) done by the caller, or by `initiator` when the
// caller is not signed in yet (a registration names the account it made).
void record(const Call &call, storage::Connection &c, const std::string &action,
            const std::string &details, std::optional<int64_t> store_id = std::nullopt,
            std::optional<int64_t> initiator = std::nullopt);

} // namespace vesk::cloud::api::audit
