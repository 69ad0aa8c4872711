// Each call family adds its routes to the table.
#pragma once

#include "api/call.h"

namespace vesk::cloud::api {

void add_auth_routes(RouteTable &routes);
void add_product_routes(RouteTable &routes);
void add_classification_routes(RouteTable &routes);
void add_catalogue_change_routes(RouteTable &routes);
void add_customer_routes(RouteTable &routes);
void add_sales_routes(RouteTable &routes);
void add_cash_routes(RouteTable &routes);
void add_dashboard_routes(RouteTable &routes);
void add_settings_routes(RouteTable &routes);
void add_staff_routes(RouteTable &routes);
void add_terminal_routes(RouteTable &routes);
void add_whatsapp_routes(RouteTable &routes);
// The platform console's routes, and the store's payout requests.
void add_platform_routes(RouteTable &routes);

} // namespace vesk::cloud::api
