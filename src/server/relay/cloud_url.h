// Rules for the addresses the relay may reach: the cloud API base URL and redirect targets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::relay {

// A checked base URL, or the reason it is refused (then `url` is empty).
struct CloudUrlCheck {
  std::string url;
  std::string refusal;
};

// Why `url` may not be used to reach the cloud, or empty when it may: it must be an absolute
// https URL, or plain http to 127.0.0.1, ::1 or localhost (a cloud service on this machine).
std::string cloud_url_refusal(std::string_view url);

// The base URL rule: cloud_url_refusal plus no query or fragment, since request paths are
// appended to it. Trailing slashes are dropped so the appended path keeps a single one.
CloudUrlCheck check_cloud_api_url(std::string_view value);

// Whether `url` parses and its scheme is https (in any case).
bool is_https_url(std::string_view url);

// "scheme://host:port" with the default port filled in; nullopt when `url` does not parse.
std::optional<std::string> url_origin(std::string_view url);

} // namespace vesk::relay
