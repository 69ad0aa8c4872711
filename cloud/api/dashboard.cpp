// The store dashboard's headline figures.
#include "storage/dashboard.h"
#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/money.h"

namespace vesk::cloud::api {

namespace {

// The stock threshold handed to store_metrics for the low stock count.
constexpr double kLowStock = 5;

// Every figure except the drawer balance comes from one store_metrics call. Money passes through
// money::to_json, while the counts are sent as they are.
http::Response dashboard(Call &call) {
  auto conn = call.db.connection();
  int64_t store = call.store_id();
  // The day is worked out from the settings' clock in the service's time zone, so today's figures
  // follow the shop's calendar day. With UTC they would start afresh at a different hour wherever
  // the shop's zone is not UTC.
  storage::StoreMetrics m =
      storage::store_metrics(*conn, store, clock::date_at(call.settings.now_seconds()), kLowStock);
  json metrics = {{"today_sales", money::to_json(m.today_sales)},
                  {"today_orders", m.today_orders},
                  {"total_sales", money::to_json(m.total_sales)},
                  {"total_orders", m.total_orders},
                  {"total_products", m.total_products},
                  {"low_stock_count", m.low_stock_count},
                  {"total_customers", m.total_customers},
                  {"total_dues", money::to_json(m.total_dues)},
                  {"total_staffs", m.total_staffs},
                  {"current_balance", money::to_json(drawer::balance(*conn, store))}};
  return ok({{"metrics", std::move(metrics)}});
}

} // namespace

void add_dashboard_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/dashboard", {Access::StoreUser, dashboard});
}

} // namespace vesk::cloud::api
