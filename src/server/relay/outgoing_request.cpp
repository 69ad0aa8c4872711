#include "outgoing_request.h"

#include <algorithm>
#include <cctype>

#include "cloud_url.h"

namespace vesk::relay {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

bool is_forwarded(std::string_view name) {
  return equals_ignoring_case(name, "accept") || equals_ignoring_case(name, "content-type") ||
         equals_ignoring_case(name, "authorization");
}

bool is_token_char(unsigned char c) {
  return std::isalnum(c) ||
         std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A method name goes verbatim into the request line, so it must be a plain HTTP token.
std::optional<std::string> normalised_method(std::string_view method) {
  if (method.empty() || !std::all_of(method.begin(), method.end(), is_token_char))
    return std::nullopt;
  std::string upper(method);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// A value goes verbatim into a header line: a line break or NUL would end or split it.
bool is_sendable_value(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void drop_header(HeaderList &headers, std::string_view name) {
  std::erase_if(headers,
                [&](const auto &header) { return equals_ignoring_case(header.first, name); });
}

} // namespace

std::optional<OutgoingRequest> outgoing_request(std::string_view base_url,
                                                const RelayRequest &request) {
  std::string_view target = request.target;
  if (!target.starts_with("/api"))
    return std::nullopt;
  std::string_view rest = target.substr(4);
  // Only "/api", "/api/..." and "/api?..." are relayed; anything else could extend the host.
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?')
    return std::nullopt;

  auto method = normalised_method(request.method);
  if (!method)
    return std::nullopt;

  OutgoingRequest out;
  out.url = std::string(base_url) + std::string(rest);
  out.method = *method;
  for (const auto &[name, value] : request.headers) {
    if (!is_forwarded(name))
      continue;
    if (!is_sendable_value(value))
      return std::nullopt;
    out.headers.emplace_back(name, value);
  }
  out.send_body = !request.body.empty() && out.method != "GET" && out.method != "HEAD";
  return out;
}

bool is_followed_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<OutgoingRequest> redirected_request(const OutgoingRequest &previous, long status,
                                                  std::string_view location) {
  if (location.empty() || !cloud_url_refusal(location).empty())
    return std::nullopt;
  // A cloud reached over https must not steer the relay to a plain-HTTP service, not even one on
  // this machine: the page's request would leave its encryption behind.
  if (is_https_url(previous.url) && !is_https_url(location))
    return std::nullopt;
  OutgoingRequest next = previous;
  next.url = std::string(location);

  const bool becomes_get = (status == 303 && previous.method != "HEAD") ||
                           ((status == 301 || status == 302) && previous.method == "POST");
  if (becomes_get) {
    next.method = "GET";
    next.send_body = false;
    drop_header(next.headers, "content-type");
  }
  // The bearer token must not reach another host, port or scheme.
  if (url_origin(previous.url) != url_origin(location))
    drop_header(next.headers, "authorization");
  return next;
}

} // namespace vesk::relay
