// The loopback HTTP server: serves the embedded front-end and relays /api to the cloud.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "relay/relay.h"

namespace vesk::server {

class LoopbackServer;

// What answers a complete /api request; runs on a server worker thread and may block.
using RelayFunction = std::function<relay::RelayResponse(const relay::RelayRequest &)>;

struct ServerOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 7890; // 0 picks a free port (tests)
  int workers = 8;
  RelayFunction relay; // empty: the cloud relay with the configuration from the environment
  // A request whose head is not complete this long after the previous request ended (or the
  // connection opened) gets 408 and the connection is closed: a trickling client cannot linger.
  std::chrono::seconds request_head_deadline{20};
};

// Binds and starts serving. Returns nullptr when the bind fails; then no worker was started.
// The server keeps serving until the last reference is dropped.
std::shared_ptr<LoopbackServer> start_server(const std::string &host, uint16_t port);
std::shared_ptr<LoopbackServer> start_server(const ServerOptions &options);

// The port the server listens on (useful when it was started on port 0).
uint16_t listening_port(const LoopbackServer &server);

} // namespace vesk::server
