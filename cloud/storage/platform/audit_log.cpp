/*
 * Stores audit entries, lists them a page at a time and removes them singly or by age. Listing
 * gathers the filter and search into a Where and hands it with kList to the shared listing code,
 * which counts, sorts and pages, and passes each row to read_entry.
 */
#include "storage/platform/audit_log.h"

#include <array>

namespace vesk::cloud::storage::platform {

namespace {

// The first key also serves when a request names an unknown one. The true flag marks text, which
// decides how the listing code writes a sort that must avoid an index.
constexpr std::array kSorts{
    SortKey{"created_at", "a.created_at", true},
    SortKey{"action", "a.action", true},
    SortKey{"ip_address", "a.ip_address", true},
};

constexpr const char *kFrom = " FROM audit_log a";

constexpr ListQuery kList{
    "SELECT a.id AS id, a.action AS action, a.details AS details, a.user_id AS user_id, "
    "a.user_name AS user_name, a.store_id AS store_id, a.ip_address AS ip_address, a.created_at "
    "AS created_at",
    kFrom, kFrom, kSorts, "a.id"};

// Fills AuditEntry by position, so this order has to follow the struct's members.
AuditEntry read_entry(const Rows &row) {
  return {row.integer("id"),
          row.text("action"),
          row.text("details"),
          row.optional_integer("user_id"),
          row.optional_text("user_name"),
          row.optional_integer("store_id"),
          row.text("ip_address"),
          row.text("created_at")};
}

} // namespace

int64_t insert_audit_entry(Connection &c, const AuditEntry &e) {
  return c.insert(
      "INSERT INTO audit_log (action, details, user_id, user_name, store_id, "
      "ip_address, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {e.action, e.details, e.user_id, e.user_name, e.store_id, e.ip_address, e.created_at});
}

Listed<AuditEntry> list_audit_entries(Connection &c, const AuditFilter &filter,
                                      const ListRequest &request) {
  Where where;
  if (!filter.action.empty())
    where.add("a.action = ?", {filter.action});
  if (!request.search.empty()) {
    static constexpr std::array<std::string_view, 4> columns{"a.action", "a.details", "a.user_name",
                                                             "a.ip_address"};
    where.search(c, "", "a.id", columns, request.search);
  }
  return list<AuditEntry>(c, kList, where, request, read_entry);
}

bool delete_audit_entry(Connection &c, int64_t id) {
  return c.run("DELETE FROM audit_log WHERE id = ?", {id}) > 0;
}

// The comparison is on text, which matches time order while both sides use the same ISO-8601 UTC
// form. An entry written exactly at the cutoff stays; without a cutoff the whole table is emptied.
int64_t purge_audit_entries(Connection &c, const std::optional<std::string> &before) {
  if (!before)
    return c.run("DELETE FROM audit_log");
  return c.run("DELETE FROM audit_log WHERE created_at < ?", {*before});
}

} // namespace vesk::cloud::storage::platform
