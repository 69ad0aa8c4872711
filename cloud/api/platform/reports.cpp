// The platform's figures: the console dashboard and the business summary.
#include "storage/platform/reports.h"
#include "api/clock.h"
#include "api/money.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "storage/platform/stores.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// Today is one of the seven, so the chart starts six days back.
constexpr int kChartDays = 7;
constexpr int64_t kRecentStores = 5;

struct SalesTotals {
  int64_t orders = 0, amount = 0, discount = 0; // money in minor units
};

// Adds up the per-method rows: 3 orders for 500 and 2 orders for 700 give 5 orders and 1200. No
// rows give zeros.
SalesTotals totals_of(const std::vector<sp::MethodTotals> &methods) {
  SalesTotals t;
  for (const sp::MethodTotals &m : methods)
    t.orders += m.count, t.amount += m.amount, t.discount += m.discount;
  return t;
}

http::Response dashboard(Call &call) {
  auto conn = call.db.connection();
  // The empty scope names no store and no dates, so these figures cover the whole platform, unlike
  // those of business_summary.
  SalesTotals sales = totals_of(sp::sales_by_method(*conn, {}));
  int64_t expenses = sp::expenses_total(*conn, {});
  sp::PlatformCounts counts = sp::platform_counts(*conn);

  // Every one of the last seven days, those without sales at 0.
  int64_t now = call.settings.now_seconds();
  // Both ends are included: if today is the 10th, `first` is the 4th and `last` the 10th.
  std::string first = clock::date_at(now - (kChartDays - 1) * 86400), last = clock::date_at(now);
  auto days = sp::daily_sales(*conn, first, last);
  json chart = json::array();
  // The loop walks the calendar and the sales rows side by side. It needs the rows in ascending
  // order with one per date, as a row that never matches would hold the iterator and leave the
  // later days at 0.
  auto day = days.begin();
  for (int back = kChartDays - 1; back >= 0; --back) {
    std::string date = clock::date_at(now - back * 86400);
    sp::DaySales sold{date};
    // The iterator moves only on a match, so a day without sales leaves the next row waiting for
    // its own date.
    if (day != days.end() && day->date == date)
      sold = *day++;
    chart.push_back({{"order_date", date},
                     {"daily_revenue", money::to_json(sold.revenue)},
                     {"daily_orders", sold.orders}});
  }

  ListRequest newest;
  newest.limit = kRecentStores;
  json recent = json::array();
  // The fields are picked by hand, so a store's settings and secrets stay out of the dashboard.
  for (const storage::Store &s : sp::list_stores(*conn, {}, newest).rows)
    recent.push_back({{"id", s.id},
                      {"name", s.name},
                      {"phone", s.phone},
                      {"email", s.email},
                      {"status", s.status},
                      {"created_at", s.created_at}});
  // Net profit may be negative: sales of 1000 with expenses of 1200 give -200.
  return ok({{"total_revenue", money::to_json(sales.amount)},
             {"total_orders", sales.orders},
             {"total_stores", counts.stores},
             {"active_stores", counts.active_stores},
             {"total_users", counts.users},
             {"total_expenses", money::to_json(expenses)},
             {"net_profit", money::to_json(sales.amount - expenses)},
             {"sales_chart", std::move(chart)},
             {"recent_stores", std::move(recent)}});
}

// Gross sales are the invoices before their discounts; net profit is what the invoices brought
// in (after discounts) less the expenses of the same store and dates.
http::Response business_summary(Call &call) {
  sp::SalesScope scope;
  Errors errors;
  IdFilter store = query_id(call, "store_id");
  if (!store.valid)
    errors.add("store_id", "The store_id filter must be a store id.");
  scope.store_id = store.id;
  for (auto [key, target] :
       {std::pair{"date_from", &scope.date_from}, {"date_to", &scope.date_to}}) {
    std::string date = call.query(key);
    // A missing date leaves that end of the range open.
    if (date.empty())
      continue;
    if (!clock::valid_date(date))
      errors.add(key, std::string("The ") + key + " must be a date written YYYY-MM-DD.");
    *target = date;
  }
  // A badly written date has already been copied into the scope, so this return must stay ahead of
  // the queries.
  if (!errors.empty())
    return invalid(errors);
  auto conn = call.db.connection();
  // Tells an unknown store, which is not found, from a known one without sales, which gets zeros.
  if (scope.store_id && !sp::store_label(*conn, *scope.store_id))
    return not_found("Store");
  // The rows are kept because they feed both the totals and the breakdown, so the breakdown adds
  // up to net sales and total orders.
  auto methods = sp::sales_by_method(*conn, scope);
  SalesTotals sales = totals_of(methods);
  int64_t expenses = sp::expenses_total(*conn, scope);
  json breakdown = json::array();
  for (const sp::MethodTotals &m : methods)
    breakdown.push_back({{"payment_method", m.payment_method},
                         {"count", m.count},
                         {"total_amount", money::to_json(m.amount)}});
  // With an amount of 900, a discount of 100 and expenses of 300, gross sales are 1000, net sales
  // 900 and net profit 600.
  return ok({{"gross_sales", money::to_json(sales.amount + sales.discount)},
             {"net_sales", money::to_json(sales.amount)},
             {"total_orders", sales.orders},
             {"total_discount", money::to_json(sales.discount)},
             {"total_expenses", money::to_json(expenses)},
             {"net_profit", money::to_json(sales.amount - expenses)},
             {"payment_breakdown", std::move(breakdown)}});
}

} // namespace

void add_dashboard_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/dashboard-stats", {Access::Operator, dashboard});
}

// The store and the dates arrive as query parameters, so the path carries no id.
void add_report_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/reports/business-summary",
             {Access::Operator, business_summary});
}

} // namespace vesk::cloud::api::platform
