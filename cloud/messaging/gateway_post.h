// One POST of a message to a store's gateway through libcurl.
#pragma once

#include <string>

namespace vesk::cloud::messaging {

struct PostLimits {
  long connect_timeout_ms = 5000;
  long total_timeout_ms = 15000;
};

struct PostResult {
  long status = 0;    // the HTTP status; 0 when no answer came
  std::string error;  // why no answer came
  std::string answer; // the start of the answer body, for a refusal's reason
};

// POSTs `json_body` with the bearer token (when not empty) and an idempotency key the gateway may
// use to drop a repeat. Redirects are not followed and only http and https are spoken, so the
// address checked when it was saved is the only one reached.
PostResult post_json(const std::string &url, const std::string &token,
                     const std::string &idempotency_key, const std::string &json_body,
                     const PostLimits &limits);

} // namespace vesk::cloud::messaging
