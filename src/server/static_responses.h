// Answers that come from memory, built once at start and shared by every connection: one per
// embedded file, the start page, the 404 answer, the preflight answer and the request-timeout
// answer.
#pragma once

#include <vector>

#include <microhttpd.h>

#include "routing.h"

namespace vesk::server {

class StaticResponses {
public:
  StaticResponses();
  ~StaticResponses();
  StaticResponses(const StaticResponses &) = delete;
  StaticResponses &operator=(const StaticResponses &) = delete;

  struct Answer {
    unsigned status;
    MHD_Response *response;
  };

  // The answer for every route kind except the relay.
  Answer for_route(const Route &route) const;
  // 408 for a request whose head took too long to arrive; closes the connection.
  Answer request_timeout() const { return {408, request_timeout_}; }
  // 413 for a body over the limit; closes the connection.
  Answer payload_too_large() const { return {413, payload_too_large_}; }

private:
  std::vector<MHD_Response *> assets_; // same order as embedded_assets()
  MHD_Response *start_page_;
  MHD_Response *not_found_;
  MHD_Response *preflight_;
  MHD_Response *request_timeout_;
  MHD_Response *payload_too_large_;
};

} // namespace vesk::server
