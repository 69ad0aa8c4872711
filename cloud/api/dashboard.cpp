// The store dashboard's headline figures.
#include "api/clock.h"
#include "api/drawer.h"
#include "api/families.h"
#include "api/input.h"

namespace vesk::cloud::api {

namespace {

http::Response dashboard(Call &call) {
  auto conn = call.db.connection();
  int64_t store = call.store_id();
  auto scalar = [&](const char *sql, std::initializer_list<storage::Value> params) {
    auto row = conn->query(sql, params);
    return row.next() ? row.real(0) : 0.0;
  };
  std::string today = clock::today();
  json metrics = {
      {"today_sales", input::cents(scalar("SELECT COALESCE(SUM(amount), 0) FROM orders WHERE "
                                          "store_id = ? AND date = ?",
                                          {store, today}))},
      {"today_orders",
       static_cast<int64_t>(
           scalar("SELECT COUNT(*) FROM orders WHERE store_id = ? AND date = ?", {store, today}))},
      {"total_sales",
       input::cents(
           scalar("SELECT COALESCE(SUM(amount), 0) FROM orders WHERE store_id = ?", {store}))},
      {"total_orders",
       static_cast<int64_t>(scalar("SELECT COUNT(*) FROM orders WHERE store_id = ?", {store}))},
      {"total_products",
       static_cast<int64_t>(scalar("SELECT COUNT(*) FROM products WHERE store_id = ?", {store}))},
      {"low_stock_count",
       static_cast<int64_t>(
           scalar("SELECT COUNT(*) FROM products WHERE store_id = ? AND stock <= 5", {store}))},
      {"total_customers",
       static_cast<int64_t>(scalar("SELECT COUNT(*) FROM customers WHERE store_id = ?", {store}))},
      {"total_dues",
       input::cents(scalar("SELECT COALESCE(SUM(total_due), 0) FROM customers WHERE store_id = ?",
                           {store}))},
      {"total_staffs",
       static_cast<int64_t>(scalar("SELECT COUNT(*) FROM users WHERE store_id = ?", {store}))},
      {"current_balance", drawer::balance(*conn, store)}};
  return ok({{"metrics", std::move(metrics)}});
}

} // namespace

void add_dashboard_routes(RouteTable &routes) {
  routes.add("GET", "/v1/vendor/dashboard", {Access::StoreUser, dashboard});
}

} // namespace vesk::cloud::api
