#include "messaging/endpoint.h"

#include <curl/curl.h>

#include <memory>
#include <regex>

namespace vesk::cloud::messaging {

namespace {

// A part of a parsed URL, or empty when it has none.
std::string part(CURLU *url, CURLUPart which) {
  char *value = nullptr;
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK || !value)
    return "";
  std::string out(value);
  curl_free(value);
  return out;
}

bool loopback(const std::string &host) {
  static const std::regex ipv4_loopback(R"(127\.\d{1,3}\.\d{1,3}\.\d{1,3})");
  return host == "localhost" || host == "[::1]" || std::regex_match(host, ipv4_loopback);
}

} // namespace

bool allowed_endpoint(const std::string &text) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  // Parsed as the sender will use it; without a scheme (or with one libcurl does not speak) the
  // text is not an address we can post to.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return false;
  std::string scheme = part(url.get(), CURLUPART_SCHEME);
  std::string host = part(url.get(), CURLUPART_HOST);
  if (host.empty())
    return false;
  if (scheme == "https")
    return true;
  return scheme == "http" && loopback(host);
}

} // namespace vesk::cloud::messaging
