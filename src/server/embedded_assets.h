// The front-end and shell files compiled into the executable, and the lookup over them.
#pragma once

#include <span>
#include <string_view>

namespace vesk::server {

struct EmbeddedAsset {
  std::string_view path; // route path, e.g. "/build/assets/main-1a2b3c4d.js"
  std::string_view content_type;
  std::string_view cache_control;
  std::string_view bytes;
};

// Every served file, in a fixed order.
std::span<const EmbeddedAsset> embedded_assets();

// Exact, case-sensitive lookup by route path; nullptr when the table lacks it.
const EmbeddedAsset *find_asset(std::string_view route_path);

// The HTML page answered for every path no other rule takes.
std::string_view start_page();

// The 256 x 256 PNG for the desktop window; embedded but never served.
std::string_view window_icon_png();

} // namespace vesk::server
