// The audit trail as the operator reads and prunes it.
#include "api/clock.h"
#include "api/input.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "storage/platform/audit_log.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// Also keeps the cutoff arithmetic small: 36500 days are 3,153,600,000 seconds, which fits 64 bits
// but not 32.
constexpr int64_t kMaxDays = 36500;

// The user object depends on the stored name alone, so an entry with a name but no user id still
// shows who acted, with a null id.
json log_row(const sp::AuditEntry &e) {
  return {{"id", e.id},
          {"action", e.action},
          {"details", e.details},
          {"user_id", e.user_id ? json(*e.user_id) : json(nullptr)},
          {"user", e.user_name ? json{{"id", e.user_id ? json(*e.user_id) : json(nullptr)},
                                      {"name", *e.user_name}}
                               : json(nullptr)},
          {"store_id", e.store_id ? json(*e.store_id) : json(nullptr)},
          {"ip_address", e.ip_address},
          {"created_at", e.created_at}};
}

http::Response list(Call &call) {
  // This list shows 15 entries a page unless the query asks otherwise.
  auto request = read_list(call, 15);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  auto conn = call.db.connection();
  auto found = sp::list_audit_entries(*conn, {call.query("action")}, req);
  json data = json::array();
  for (const sp::AuditEntry &entry : found.rows)
    data.push_back(log_row(entry));
  return listed(std::move(data), found.total, req);
}

// An id that cannot be read from the path and one that matches no entry get the same answer.
http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Log entry");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    if (!sp::delete_audit_entry(c, *id))
      return not_found("Log entry");
    return ok({{"message", "Log entry deleted"}});
  });
}

http::Response bulk(Call &call) {
  // With a single allowed action, the step can ignore the action it is given. No id is protected
  // here.
  return bulk_action(call, "audit_log", {"delete"}, "log entry",
                     [](storage::Connection &c, const std::string &, int64_t id) {
                       // The result is not needed, as bulk_action() passes on only ids it found in
                       // the table.
                       sp::delete_audit_entry(c, id);
                     });
}

// Removes the entries older than `days` days (every entry with 0). The purge itself is recorded
// afterwards, so the trail always shows that it was pruned, by whom and when.
http::Response clear(Call &call) {
  std::string text = call.query("days");
  auto days = input::number(text);
  // A missing value is refused and not read as 0, because 0 removes everything. The order of the
  // tests matters too: the range is checked before the cast, since casting a double too large for
  // the integer type is undefined. The last test refuses fractions such as 2.5.
  if (text.empty() || !days || *days < 0 || *days > kMaxDays ||
      *days != static_cast<int64_t>(*days)) {
    Errors errors;
    errors.add("days", "The days must be a whole number from 0 (all entries) to 36500.");
    return invalid(errors);
  }
  int64_t keep = static_cast<int64_t>(*days);
  // Left empty for 0 days, which tells the purge to take every entry. With 30 days the cutoff is
  // 2,592,000 seconds before now.
  std::optional<std::string> before;
  if (keep > 0)
    before = clock::iso_at(call.settings.now_seconds() - keep * 86400);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Must come before the audit record, or a purge of all entries would take its own record with
    // it. Both are in one write, so they are kept or undone together.
    int64_t removed = sp::purge_audit_entries(c, before);
    std::string message = keep > 0
                              ? std::to_string(removed) + " log entries older than " +
                                    std::to_string(keep) + " days were removed."
                              : "All " + std::to_string(removed) + " log entries were removed.";
    // No store is given, so audit::record() falls back to the caller's own store, if there is one.
    audit::record(call, c, "AUDIT_LOG_PURGED", message);
    return ok({{"message", message}, {"removed", removed}});
  });
}

} // namespace

void add_log_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/logs", {Access::Operator, list});
  routes.add("POST", "/v1/superadmin/logs/bulk", {Access::Operator, bulk});
  // Before the per-entry path, which would take "clear" as an id.
  routes.add("DELETE", "/v1/superadmin/logs/clear", {Access::Operator, clear});
  routes.add("DELETE", "/v1/superadmin/logs/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
