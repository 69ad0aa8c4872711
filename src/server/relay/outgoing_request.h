// What the relay sends to the cloud for one page request, and for each redirect it follows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "relay.h"

namespace vesk::relay {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct OutgoingRequest {
  std::string url;
  std::string method; // upper case
  HeaderList headers; // only Accept, Content-Type and Authorization, names as received
  bool send_body = false;
};

// The request for the cloud, or nullopt when the page's request cannot be sent as it stands
// (a target outside /api, a method that is not an HTTP token, a header value with a line break).
std::optional<OutgoingRequest> outgoing_request(std::string_view base_url,
                                                const RelayRequest &request);

// Whether `status` is a redirect the relay follows when it carries a Location.
bool is_followed_redirect(long status);

// The request for the redirect target `location` (absolute), with the method and body rules of
// browsers: 303, and 301/302 after a POST, continue as GET without the body. Authorization only
// goes to the same origin. nullopt when the target is not an address the relay may reach, or
// is plain http after https.
std::optional<OutgoingRequest> redirected_request(const OutgoingRequest &previous, long status,
                                                  std::string_view location);

} // namespace vesk::relay
