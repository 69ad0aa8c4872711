/*
 * Classifies URLs and routes by plain text comparison, without parsing them. Only the sign-in test
 * ignores case; the prefix tests compare exactly.
 */
#include "routes.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host_config.h"

namespace vesk::host {
namespace {

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

bool starts_with_any(std::string_view url, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [url](std::string_view prefix) { return url.starts_with(prefix); });
}

} // namespace

bool is_auth_route(std::string_view route) {
  const std::string lowered = lower_ascii(route);
  // A view into the local string above, which must outlive it.
  const std::string_view path = lowered;
  return path.ends_with("/login") || path.find("/login?") != std::string_view::npos ||
         path.ends_with("/register") || path.find("/register?") != std::string_view::npos;
}

bool wants_native_frame(std::string_view theme, std::string_view route) {
  return theme == "web" && !is_auth_route(route);
}

bool navigation_opens_externally(std::string_view url) {
  return starts_with_any(url, {kClickToChatPrefix, "whatsapp:", "mailto:", "tel:"});
}

bool new_window_opens_externally(std::string_view url) {
  return starts_with_any(url, {"http://", "https://", "mailto:"});
}

bool is_loopback_origin(std::string_view url) {
  if (!url.starts_with(kLoopbackOrigin))
    return false;
  // The prefix alone is not enough: if the origin ended in port 80, a URL on port 8080 would match
  // too. Its rest starts with "8", so it is refused here.
  const std::string_view rest = url.substr(kLoopbackOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

} // namespace vesk::host
