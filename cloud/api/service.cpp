#include "api/service.h"

#include <iostream>

#include "api/families.h"
#include "security/credentials.h"
#include "storage/tokens.h"

namespace vesk::cloud::api {

namespace {

constexpr std::string_view kApiRoot = "/api";

bool has_body(const std::string &method) {
  return method == "POST" || method == "PUT" || method == "PATCH";
}

} // namespace

Service::Service(storage::Database &db, Settings settings)
    : db_(db), settings_(std::move(settings)) {
  add_auth_routes(routes_);
  add_product_routes(routes_);
  add_classification_routes(routes_);
  add_customer_routes(routes_);
  add_sales_routes(routes_);
  add_cash_routes(routes_);
  add_dashboard_routes(routes_);
  add_settings_routes(routes_);
  add_staff_routes(routes_);
}

http::Response Service::handle(const http::Request &request) {
  try {
    return dispatch(request);
  } catch (const std::exception &e) {
    std::cerr << "vesk-cloud: " << request.method << ' ' << request.path << " failed: " << e.what()
              << '\n';
    return fail(500, "Internal server error.");
  }
}

std::optional<Identity> Service::identify(const std::string &authorization) {
  constexpr std::string_view scheme = "Bearer ";
  if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0)
    return std::nullopt;
  std::string digest = security::token_digest(authorization.substr(scheme.size()));
  auto conn = db_.connection();
  auto owner = storage::find_token_owner(*conn, digest);
  if (!owner)
    return std::nullopt;
  return Identity{owner->user_id, owner->store_id, owner->rank, digest};
}

http::Response Service::dispatch(const http::Request &request) {
  if (request.body_too_large)
    return fail(413, "The request body is too large.");
  std::string_view path = request.path;
  if (path.substr(0, kApiRoot.size()) != kApiRoot)
    return fail(404, "Not found.");
  auto match = routes_.find(request.method, std::string(path.substr(kApiRoot.size())));
  if (!match.handler)
    return match.path_known ? fail(405, "Method not allowed.") : fail(404, "Not found.");

  Call call{request, json::object(), std::move(match.params), db_, settings_, {}};
  if (has_body(request.method) && !request.body.empty()) {
    call.body = json::parse(request.body, nullptr, false);
    if (call.body.is_discarded())
      return fail(400, "The request body is not valid JSON.");
    if (!call.body.is_object())
      return fail(400, "The request body must be a JSON object.");
  }

  const Route &route = *match.handler;
  if (route.access != Access::Anyone) {
    auto who = identify(request.authorization);
    if (!who)
      return fail(401, "Unauthenticated.");
    call.who = std::move(*who);
    bool store_route = route.access == Access::StoreUser || route.access == Access::StoreAdmin;
    if (store_route && !call.who.store_id)
      return fail(403, "This account does not belong to a store.");
    if (route.access == Access::StoreAdmin && call.who.rank != "Admin")
      return fail(403, "Only the store's administrator may do this.");
  }
  return route.handler(call);
}

} // namespace vesk::cloud::api
