#include "relay.h"

namespace vesk::relay {

RelayConfig relay_config_from_environment() { return {}; }

RelayResponse offline_answer() {
  return {503, "application/json; charset=utf-8", "",
          R"({"status":"error","offline":true,"message":"Cloud server unreachable (offline)."})"};
}

// Placeholder until the libcurl client lands: every call is answered as offline.
RelayResponse relay(const RelayConfig &, const RelayRequest &) { return offline_answer(); }

} // namespace vesk::relay
