/*
 * Picks the kind of answer by testing method and path in a fixed order; the path must already be
 * without its query.
 */
#include "routing.h"

namespace vesk::server {

std::string_view route_path_of(std::string_view target) {
  // Without a "?", find() yields npos and substr() keeps the whole target.
  return target.substr(0, target.find('?'));
}

bool is_api_path(std::string_view route_path) {
  // The slash keeps "/apix" out.
  return route_path == "/api" || route_path.starts_with("/api/");
}

Route route_request(std::string_view method, std::string_view route_path) {
  if (method == "OPTIONS")
    return {RouteKind::preflight};
  if (is_api_path(route_path))
    return {RouteKind::relay};
  if (const EmbeddedAsset *asset = find_asset(route_path))
    return {RouteKind::asset, asset};
  // A stale bundle name must never receive HTML.
  if (route_path.starts_with("/build/") || route_path.starts_with("/img/"))
    return {RouteKind::not_found};
  return {RouteKind::start_page};
}

} // namespace vesk::server
