/*
 * Fills one audit entry from the call and inserts it through the caller's connection, so it shares
 * the fate of the caller's transaction.
 */
#include "api/platform/audit.h"

#include "api/clock.h"
#include "storage/platform/audit_log.h"
#include "storage/users.h"

namespace vesk::cloud::api::audit {

void record(const Call &call, storage::Connection &c, const std::string &action,
            const std::string &details, std::optional<int64_t> store_id,
            std::optional<int64_t> initiator) {
  storage::platform::AuditEntry entry;
  entry.action = action;
  entry.details = details;
  // An id of 0 means nobody is known, and the entry then names no user.
  int64_t user_id = initiator.value_or(call.who.user_id);
  if (user_id) {
    entry.user_id = user_id;
    if (auto user = storage::find_user(c, user_id))
      entry.user_name = user->name;
  }
  // Without an explicit store, the caller's own is recorded.
  entry.store_id = store_id ? store_id : call.who.store_id;
  entry.ip_address = call.request.remote_address;
  entry.created_at = clock::iso_at(call.settings.now_seconds());
  storage::platform::insert_audit_entry(c, entry);
}

} // namespace vesk::cloud::api::audit
