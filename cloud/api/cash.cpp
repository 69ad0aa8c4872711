// The cash drawer: list of entries with its summary, and manual cash in and out.
#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/input.h"

namespace vesk::cloud::api {

namespace {

constexpr int kMaxPerPage = 1000;

http::Response list(Call &call) {
  std::string where = " WHERE t.store_id = ?";
  std::vector<storage::Value> params{call.store_id()};
  if (std::string type = call.query("type"); !type.empty()) {
    where += " AND t.type = ?";
    params.emplace_back(type);
  }
  if (std::string search = call.query("search"); !search.empty()) {
    where += " AND t.reason LIKE ? ESCAPE '\\'";
    params.emplace_back(input::like_pattern(search));
  }
  int page = std::max(1, static_cast<int>(input::number(call.query("page")).value_or(1)));
  int per_page = std::clamp(static_cast<int>(input::number(call.query("per_page")).value_or(500)),
                            1, kMaxPerPage);
  auto conn = call.db.connection();
  int64_t total = 0;
  {
    auto row = conn->query("SELECT COUNT(*) FROM cash_transactions t" + where, params);
    if (row.next())
      total = row.integer(0);
  }
  json data = json::array();
  {
    auto paged = params;
    paged.emplace_back(per_page);
    paged.emplace_back(static_cast<int64_t>(page - 1) * per_page);
    auto rows = conn->query("SELECT t.id, t.date, t.type, t.reason, t.amount, t.balance, "
                            "t.created_at, u.id, u.name FROM cash_transactions t LEFT JOIN users u "
                            "ON u.id = t.user_id" +
                                where + " ORDER BY t.id DESC LIMIT ? OFFSET ?",
                            paged);
    while (rows.next())
      data.push_back(
          {{"id", rows.integer(0)},
           {"date", rows.text(1)},
           {"type", rows.text(2)},
           {"reason", rows.text(3)},
           {"amount", rows.real(4)},
           {"balance", rows.real(5)},
           {"created_at", rows.text(6)},
           {"user", rows.is_null(7) ? json(nullptr)
                                    : json{{"id", rows.integer(7)}, {"name", rows.text(8)}}}});
  }
  json summary = {{"current_balance", drawer::balance(*conn, call.store_id())}};
  {
    auto row = conn->query("SELECT COALESCE(SUM(CASE WHEN type = 'in' THEN amount END), 0), "
                           "COALESCE(SUM(CASE WHEN type = 'out' THEN amount END), 0) FROM "
                           "cash_transactions WHERE store_id = ?",
                           {call.store_id()});
    row.next();
    summary["total_cash_in"] = input::cents(row.real(0));
    summary["total_cash_out"] = input::cents(row.real(1));
  }
  return ok(
      {{"transactions",
        {{"data", std::move(data)}, {"total", total}, {"page", page}, {"per_page", per_page}}},
       {"summary", std::move(summary)}});
}

http::Response record(Call &call) {
  std::string type = input::text(call.body, "type");
  std::string reason = input::text(call.body, "reason");
  auto amount = input::number(call.body, "amount");
  Errors errors;
  if (type != "in" && type != "out")
    errors.add("type", "The type must be in or out.");
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be a number above 0.");
  if (reason.empty())
    errors.add("reason", "The reason field is required.");
  if (reason.size() > 500)
    errors.add("reason", "The reason is too long.");
  if (!errors.empty())
    return invalid(errors);
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto entry = drawer::record(c, call.store_id(), call.who.user_id, type, reason,
                                input::cents(*amount), clock::today());
    if (!entry) {
      Errors short_errors;
      short_errors.add("amount", "The drawer does not hold that much cash.");
      return invalid(short_errors);
    }
    json transaction = {{"id", entry->id},           {"type", type},
                        {"reason", reason},          {"amount", input::cents(*amount)},
                        {"balance", entry->balance}, {"date", clock::today()}};
    return created({{"transaction", transaction},
                    {"current_balance", entry->balance},
                    {"message", "Transaction recorded successfully"}});
  });
}

} // namespace

void add_cash_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/transactions", {Access::StoreUser, list});
  routes.add("POST", "/v1/vendor/transactions", {Access::StoreUser, record});
}

} // namespace vesk::cloud::api
