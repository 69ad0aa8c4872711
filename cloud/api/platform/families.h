// Each family of the platform console adds its routes to the table.
#pragma once

#include "api/call.h"

namespace vesk::cloud::api::platform {

void add_dashboard_routes(RouteTable &routes);
void add_store_routes(RouteTable &routes);
void add_user_routes(RouteTable &routes);
void add_customer_routes(RouteTable &routes);
void add_product_routes(RouteTable &routes);
void add_order_routes(RouteTable &routes);
void add_payout_routes(RouteTable &routes);
void add_expense_routes(RouteTable &routes);
void add_report_routes(RouteTable &routes);
void add_log_routes(RouteTable &routes);
void add_settings_routes(RouteTable &routes);
void add_database_routes(RouteTable &routes);

} // namespace vesk::cloud::api::platform
