/*
 * Defines these route families with empty bodies, so calling them adds nothing to the table.
 */
#include "api/families.h"
namespace vesk::cloud::api {
void add_customer_routes(RouteTable &) {}
void add_sales_routes(RouteTable &) {}
void add_cash_routes(RouteTable &) {}
void add_dashboard_routes(RouteTable &) {}
void add_settings_routes(RouteTable &) {}
void add_staff_routes(RouteTable &) {}
}
