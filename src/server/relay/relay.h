// The cloud relay: forwards one /api request to the cloud service and yields the answer the
// page receives, or the fixed offline answer when no HTTP answer arrived.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "offline_log.h"

namespace vesk::relay {

// A page's request body above this size is refused with 413 before anything is sent. The server
// enforces it while reading the body; relay() checks it again.
inline constexpr std::size_t kMaxRequestBody = std::size_t{64} << 20;
// A cloud answer body above this size ends the call with the offline answer, so no cloud can
// exhaust the host's memory (a full catalogue stays far below it).
inline constexpr std::size_t kMaxAnswerBody = std::size_t{256} << 20;

struct RelayRequest {
  std::string method; // as received
  std::string target; // raw request target, "/api..." with query
  std::vector<std::pair<std::string, std::string>> headers; // as received, in order
  std::string body;
};

struct RelayResponse {
  int status = 503;
  std::string content_type;
  std::string cache_control; // empty: no Cache-Control header
  std::string body;
};

// Settings resolved once at start-up (base URL from VESK_CLOUD_API_URL or the build default).
// Tests build their own value to point at a test cloud or to shorten the limits.
struct RelayConfig {
  std::string base_url; // empty when the configured value was refused: every call is offline
  std::string ca_file;  // extra CA certificates trusted beside the system store, may be empty
  long connect_timeout_ms = 6000;
  long total_timeout_ms = 25000; // the whole exchange, redirects included
  int max_redirects = 5;
  std::size_t max_request_body = kMaxRequestBody;
  std::size_t max_answer_body = kMaxAnswerBody;
};

// The raw values of the two settings; a null pointer means the variable is not set.
struct RelaySettings {
  const char *cloud_api_url = nullptr; // VESK_CLOUD_API_URL
  const char *ca_file = nullptr;       // VESK_CLOUD_CA_FILE
};

// Resolves the configuration from the settings and the build default; writes one line to
// `errors` for each refused setting.
RelayConfig relay_config_from(const RelaySettings &settings, std::ostream &errors);

// Reads the environment and the build default; prints one line on stderr when refused.
RelayConfig relay_config_from_environment();

// The 503 answer for every case where the cloud gave no HTTP answer.
RelayResponse offline_answer();

// The 413 answer for a request body over the limit.
RelayResponse request_too_large_answer();

// Blocking; runs on a server worker thread. A fresh HTTP client per call. When `log` is given, the
// cause of an offline answer is recorded there.
RelayResponse relay(const RelayConfig &config, const RelayRequest &request,
                    OfflineLog *log = nullptr);

} // namespace vesk::relay
