/*
 * Splits addresses with libcurl's URL parser and decides on the parts. parse and part wrap the C
 * interface and release its memory, and the public functions build on them. cloud_url_refusal
 * holds the scheme and host rule, which check_cloud_api_url extends for the base URL; url_origin
 * builds a normalised string so that two addresses can be compared.
 */
#include "cloud_url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "curl_global.h"

namespace vesk::relay {
namespace {

struct UrlDeleter {
  void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

UrlHandle parse(std::string_view text) {
  ensure_curl_initialised();
  // curl_url_set needs a terminated string; an embedded NUL would cut the text short.
  if (text.find('\0') != std::string_view::npos)
    return nullptr;
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
    return nullptr;
  return url;
}

// Gives nullopt when libcurl cannot supply the part; otherwise the string is copied and libcurl's
// own is released with curl_free.
std::optional<std::string> part(const UrlHandle &url, CURLUPart which, unsigned flags = 0) {
  char *value = nullptr;
  if (curl_url_get(url.get(), which, &value, flags) != CURLUE_OK)
    return std::nullopt;
  std::string copy(value);
  curl_free(value);
  return copy;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// libcurl hands back an IPv6 host with its brackets, hence "[::1]".
bool is_loopback_host(const std::string &host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

} // namespace

std::string cloud_url_refusal(std::string_view text) {
  // libcurl reads "https:///api" as the host "api"; an address must spell its host out.
  const auto authority = text.find("://");
  if (authority == std::string_view::npos || text.substr(authority + 3).starts_with('/'))
    return "not an absolute URL";
  auto url = parse(text);
  if (!url)
    return "not an absolute URL";
  auto scheme = part(url, CURLUPART_SCHEME);
  auto host = part(url, CURLUPART_HOST);
  if (!scheme || !host || host->empty())
    return "not an absolute URL";
  if (*scheme == "https")
    return {};
  if (*scheme == "http" && is_loopback_host(lower(*host)))
    return {};
  if (*scheme == "http")
    return "plain http is accepted only for 127.0.0.1, ::1 or localhost";
  return "the URL must be https";
}

CloudUrlCheck check_cloud_api_url(std::string_view value) {
  if (value.find_first_of(" \t\r\n") != std::string_view::npos)
    return {{}, "the URL contains white space"};
  if (auto refusal = cloud_url_refusal(value); !refusal.empty())
    return {{}, refusal};
  if (value.find_first_of("?#") != std::string_view::npos)
    return {{}, "the URL must not carry a query or fragment"};
  // The host found above is not empty, so this stops there at the latest; a value ending in
  // "/api//" then ends in "/api".
  while (value.ends_with('/'))
    value.remove_suffix(1);
  return {std::string(value), {}};
}

bool is_https_url(std::string_view text) {
  auto url = parse(text);
  // A missing scheme is nullopt, which compares unequal to "https".
  return url && part(url, CURLUPART_SCHEME) == "https";
}

std::optional<std::string> url_origin(std::string_view text) {
  auto url = parse(text);
  if (!url)
    return std::nullopt;
  auto scheme = part(url, CURLUPART_SCHEME);
  auto host = part(url, CURLUPART_HOST);
  auto port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port)
    return std::nullopt;
  return *scheme + "://" + lower(*host) + ":" + *port;
}

} // namespace vesk::relay
