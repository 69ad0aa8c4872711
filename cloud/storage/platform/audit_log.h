// The audit trail: what was done, by whom, from which address and when.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

struct AuditEntry {
  int64_t id = 0;
  std::string action; // an event code in capitals, e.g. "STORE_UPDATED"
  std::string details;
  std::optional<int64_t> user_id;
  std::optional<std::string> user_name; // as it was when the entry was written
  std::optional<int64_t> store_id;
  std::string ip_address;
  std::string created_at; // ISO-8601 UTC
};

struct AuditFilter {
  std::string action;
};

int64_t insert_audit_entry(Connection &c, const AuditEntry &entry);
// Searched by action, details, initiator and address.
Listed<AuditEntry> list_audit_entries(Connection &c, const AuditFilter &filter,
                                      const ListRequest &request);
bool delete_audit_entry(Connection &c, int64_t id);
// Removes the entries written before `before` (ISO-8601), or all of them without it; answers how
// many went.
int64_t purge_audit_entries(Connection &c, const std::optional<std::string> &before);

} // namespace vesk::cloud::storage::platform
