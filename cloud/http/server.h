// HTTP/1.1 server on libmicrohttpd: a pool of polling threads parses requests, collects bodies up
// to a limit, and calls one handler per request. Every answer is JSON with CORS headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "http/message.h"

struct MHD_Daemon;

namespace vesk::cloud::http {

using Handler = std::function<Response(Request &)>;
// Called once the request line and headers are in, before any body byte is read: an answer to
// send at once instead of reading the body, or nothing to go on. It may set request.max_body.
using Admit = std::function<std::optional<Response>(Request &)>;

struct ServerOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 8787; // 0 picks a free port
  // A handler holds its polling thread until its write is committed, and connections sharing a
  // thread wait for each other meanwhile; with more threads than terminals selling at once, the
  // sales of one moment all reach the same group commit.
  unsigned threads = 32;
  std::string tls_cert_pem; // both empty: plain HTTP
  std::string tls_key_pem;
};

class Server {
public:
  explicit Server(Handler handler, Admit admit = {})
      : handler_(std::move(handler)), admit_(std::move(admit)) {}
  ~Server() { stop(); }
  Server(const Server &) = delete;

  // Binds and starts serving; an error text when it cannot.
  std::optional<std::string> start(const ServerOptions &options);
  // Stops accepting, lets in-flight requests finish, closes every connection.
  void stop();
  uint16_t port() const { return port_; }

  // Called by libmicrohttpd's callbacks.
  const Handler &handler() const { return handler_; }
  const Admit &admit() const { return admit_; }
  struct InFlight {
    explicit InFlight(Server &s) : server(s) { ++server.in_flight_; }
    ~InFlight() { --server.in_flight_; }
    Server &server;
  };

private:
  Handler handler_;
  Admit admit_;
  MHD_Daemon *daemon_ = nullptr;
  uint16_t port_ = 0;
  std::atomic<int> in_flight_{0};
};

} // namespace vesk::cloud::http
