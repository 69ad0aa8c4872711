// Which gateway addresses a store may have the service post its messages to.
#pragma once

#include <string>

namespace vesk::cloud::messaging {

// https to any host, or plain http to a loopback address (localhost, 127.x.x.x, [::1]) for a
// gateway running beside the service. Anything else is refused: a store must not be able to make
// the service send requests to addresses inside its own network.
bool allowed_endpoint(const std::string &url);

inline constexpr const char *kEndpointRefused =
    "The API endpoint URL must start with https:// (plain http:// only for this machine: "
    "localhost, 127.x.x.x or [::1]).";

} // namespace vesk::cloud::messaging
