// The customer directory across stores, and one contact's invoices.
#include "storage/platform/customers.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/rows.h"
#include "storage/platform/orders.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// A contact's history holds at most this many invoices, newest first.
constexpr int64_t kHistoryRows = 500;

http::Response list(Call &call) {
  auto request = read_list(call);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  IdFilter store = query_id(call, "store_id");
  if (!store.valid)
    return bad_filter("store_id");
  std::string due = call.query("has_due");
  auto conn = call.db.connection();
  auto found = sp::list_customer_directory(*conn, {store.id, due == "true" || due == "1"}, req);
  json data = json::array();
  for (const auto &entry : found.rows)
    data.push_back(customer_row(entry));
  return listed(std::move(data), found.total, req);
}

// The invoices sold to a phone number, in every store or in the one `store_id` names.
http::Response history(Call &call) {
  std::string phone = call.params.at("phone");
  IdFilter store = query_id(call, "store_id");
  if (!store.valid)
    return bad_filter("store_id");
  if (phone.empty() || phone.size() > 32)
    return not_found("Customer");
  ListRequest request;
  request.limit = kHistoryRows;
  auto conn = call.db.connection();
  auto found = sp::list_ledger(*conn, {store.id, "", {}, phone}, request);
  json orders = json::array();
  for (const auto &entry : found.rows)
    orders.push_back(order_row(entry));
  return ok({{"orders", std::move(orders)}, {"total", found.total}});
}

} // namespace

void add_customer_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/customers", {Access::Operator, list});
  routes.add("GET", "/v1/superadmin/customers/:phone", {Access::Operator, history});
}

} // namespace vesk::cloud::api::platform
