// The routing decision for one request: which kind of answer a method and route path get.
#pragma once

#include <string_view>

#include "embedded_assets.h"

namespace vesk::server {

enum class RouteKind { preflight, relay, asset, not_found, start_page };

struct Route {
  RouteKind kind;
  const EmbeddedAsset *asset = nullptr; // set for RouteKind::asset
};

// The request target up to, not including, its first "?".
std::string_view route_path_of(std::string_view target);

// True for "/api" and for "/api/..." (the route path, not the raw target).
bool is_api_path(std::string_view route_path);

// First match wins: OPTIONS, the API, the asset table, the two file prefixes, the start page.
// Outside the API the method is not looked at beyond OPTIONS.
Route route_request(std::string_view method, std::string_view route_path);

} // namespace vesk::server
