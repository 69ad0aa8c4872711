// The HTTP exchanges of one relay call with the cloud over libcurl, on a handle leased from the
// relay's kept connections for the length of the call.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "cloud_connections.h"
#include "offline_log.h"
#include "outgoing_request.h"
#include "relay.h"

namespace vesk::relay {

struct CloudAnswer {
  long status = 0;                           // 0: no HTTP answer arrived (no status line)
  OfflineCause failure = OfflineCause::none; // why, when status is 0
  bool too_large = false;   // the body went over the answer limit and was abandoned
  std::string content_type; // empty when the cloud sent none
  std::string body;         // what was read, also when the transfer broke off
  std::string redirect_url; // absolute target of a Location header, empty when none
};

class CloudClient {
public:
  using Deadline = std::chrono::steady_clock::time_point;

  CloudClient(const RelayConfig &config, CloudConnections &connections);

  // Sends one request, without following redirects, and reads the whole answer.
  CloudAnswer send(const OutgoingRequest &request, std::string_view body, Deadline deadline);

private:
  const RelayConfig &config_;
  CloudConnections::Lease lease_;
};

} // namespace vesk::relay
