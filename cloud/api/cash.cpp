// The cash drawer: list of entries with its summary, and manual cash in and out.
#include "storage/cash.h"
#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/input.h"
#include "api/money.h"

namespace vesk::cloud::api {

namespace {

// The most entries one page may hold. A larger per_page is lowered to it instead of being refused.
constexpr int kMaxPerPage = 1000;

// The entries follow the type and search filters, but the summary does not: cash_totals and
// drawer::balance are given only the store, so the totals stay the same whichever page or filter
// is asked for.
http::Response list(Call &call) {
  storage::CashFilter filter;
  filter.type = call.query("type");
  filter.search = call.query("search");
  // A missing or unreadable page counts as page 1, and so does 0 or a negative one. The number is
  // read as a double and the cast drops its fraction, so "2.9" is page 2.
  int page = std::max(1, static_cast<int>(input::number(call.query("page")).value_or(1)));
  int per_page = std::clamp(static_cast<int>(input::number(call.query("per_page")).value_or(500)),
                            1, kMaxPerPage);
  filter.limit = per_page;
  // Widened before the multiplication so that a high page number does not overflow an int. Page 3
  // with 50 per page skips 100 entries.
  filter.offset = static_cast<int64_t>(page - 1) * per_page;
  auto conn = call.db.connection();
  storage::CashPage found = storage::list_cash(*conn, call.store_id(), filter);
  json data = json::array();
  for (const storage::CashEntry &e : found.entries)
    data.push_back(
        {{"id", e.id},
         {"date", e.date},
         {"type", e.type},
         {"reason", e.reason},
         {"amount", money::to_json(e.amount)},
         {"balance", money::to_json(e.balance)},
         {"created_at", e.created_at},
         {"user", e.user_id && e.user_name ? json{{"id", *e.user_id}, {"name", *e.user_name}}
                                           : json(nullptr)}});
  storage::CashTotals totals = storage::cash_totals(*conn, call.store_id());
  json summary = {{"current_balance", money::to_json(drawer::balance(*conn, call.store_id()))},
                  {"total_cash_in", money::to_json(totals.in)},
                  {"total_cash_out", money::to_json(totals.out)}};
  return ok({{"transactions",
              {{"data", std::move(data)},
               {"total", found.total},
               {"page", page},
               {"per_page", per_page}}},
             {"summary", std::move(summary)}});
}

http::Response record(Call &call) {
  std::string type = input::text(call.body, "type");
  std::string reason = input::text(call.body, "reason");
  auto amount = money::field(call.body, "amount");
  Errors errors;
  if (type != "in" && type != "out")
    errors.add("type", "The type must be in or out.");
  // The test for an empty amount must come first, as the comparison reads its value. Errors are
  // gathered rather than returned one by one, so a caller sees every bad field at once.
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be a number above 0 and at most 1e12.");
  if (reason.empty())
    errors.add("reason", "The reason field is required.");
  if (reason.size() > 500)
    errors.add("reason", "The reason is too long.");
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The balance is read, changed and saved within this one write, and the answer uses the
    // balance record returns rather than reading it again. With 300 in the drawer, an "out" of 500
    // answers amount 500 and balance 0.
    drawer::Entry entry =
        drawer::record(c, call.store_id(), call.who.user_id, type, reason, *amount, clock::today());
    json transaction = {{"id", entry.id},
                        {"type", type},
                        {"reason", reason},
                        {"amount", money::to_json(*amount)},
                        {"balance", money::to_json(entry.balance)},
                        {"date", clock::today()}};
    return created({{"transaction", transaction},
                    {"current_balance", money::to_json(entry.balance)},
                    {"message", "Transaction recorded successfully"}});
  });
}

} // namespace

void add_cash_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/transactions", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/transactions", {Access::StoreUser, record});
}

} // namespace vesk::cloud::api
