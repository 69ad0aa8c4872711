// One HTTP exchange with the cloud over libcurl. A client lives for one relay call only, so no
// connection, cookie or TLS session is shared between page requests.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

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

  explicit CloudClient(const RelayConfig &config);
  ~CloudClient();
  CloudClient(const CloudClient &) = delete;
  CloudClient &operator=(const CloudClient &) = delete;

  // Sends one request, without following redirects, and reads the whole answer.
  CloudAnswer send(const OutgoingRequest &request, std::string_view body, Deadline deadline);

private:
  const RelayConfig &config_;
  void *handle_; // CURL *, kept out of this header
};

} // namespace vesk::relay
