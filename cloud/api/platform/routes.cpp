/*
 * Fills one RouteTable with the platform's routes by calling the families' registration functions
 * in turn; a new family answers requests only once its call is added to this list.
 */
#include "api/families.h"
#include "api/platform/families.h"

namespace vesk::cloud::api {

void add_platform_routes(RouteTable &routes) {
  platform::add_dashboard_routes(routes);
  platform::add_store_routes(routes);
  platform::add_user_routes(routes);
  platform::add_customer_routes(routes);
  platform::add_product_routes(routes);
  platform::add_order_routes(routes);
  platform::add_payout_routes(routes);
  platform::add_expense_routes(routes);
  platform::add_report_routes(routes);
  platform::add_log_routes(routes);
  platform::add_settings_routes(routes);
  platform::add_database_routes(routes);
}

} // namespace vesk::cloud::api
