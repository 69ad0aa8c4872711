// The cloud relay: forwards one /api request to the cloud service and yields the answer the
// page receives, or the fixed offline answer when no HTTP answer arrived.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vesk::relay {

struct RelayRequest {
  std::string method;                                       // as received
  std::string target;                                       // raw request target, "/api..." with query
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
struct RelayConfig {
  std::string base_url;   // empty when the configured value was refused: every call is offline
  std::string ca_file;    // extra CA certificates, may be empty
  long connect_timeout_ms = 6000;
  long total_timeout_ms = 25000;
};

// Reads the environment and the build default; prints one line on stderr when refused.
RelayConfig relay_config_from_environment();

// The 503 answer for every case where the cloud gave no HTTP answer.
RelayResponse offline_answer();

// Blocking; runs on a server worker thread. A fresh HTTP client per call.
RelayResponse relay(const RelayConfig &config, const RelayRequest &request);

} // namespace vesk::relay
