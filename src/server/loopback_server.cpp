// The libmicrohttpd daemon behind start_server(). Its own threads accept connections, parse
// requests and answer everything that comes from memory at once; a complete /api request is
// suspended and handed to the relay workers, which resume it with the relayed answer.
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>

#include <microhttpd.h>

#include "relay_workers.h"
#include "routing.h"
#include "static_responses.h"

namespace vesk::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t max_request_body = 64u << 20;  // larger /api bodies get 413
constexpr std::size_t connection_memory = 64u << 10; // bounds the request head as well
constexpr unsigned idle_timeout_seconds = 10;

// Per connection: when its current request began (connection start, or end of the previous one).
struct ConnectionClock {
  Clock::time_point request_began = Clock::now();
};

// Per /api request, from the moment its target is known until it completes.
struct ApiCall {
  explicit ApiCall(std::string raw_target) : target(std::move(raw_target)) {}
  std::string target; // raw, query included
  std::string body;
  bool head_seen = false;
  bool dispatched = false;
  std::optional<relay::RelayResponse> answer; // set by a worker before it resumes the connection
};

} // namespace

class LoopbackServer {
public:
  LoopbackServer(RelayFunction relay, const ServerOptions &options)
      : relay_(std::move(relay)), request_head_deadline_(options.request_head_deadline) {
    workers_.emplace(options.workers);
  }
  ~LoopbackServer() {
    workers_.reset(); // resumes every suspended connection before the daemon may stop
    if (daemon_)
      MHD_stop_daemon(daemon_);
  }

  // Takes ownership of a bound, listening socket.
  bool start(int listen_socket);
  uint16_t port() const;

private:
  static MHD_Result handle(void *self, MHD_Connection *connection, const char *url,
                           const char *method, const char *version, const char *upload_data,
                           size_t *upload_data_size, void **request_context);
  static void *begin_request(void *self, const char *uri, MHD_Connection *connection);
  static void end_request(void *self, MHD_Connection *connection, void **request_context,
                          MHD_RequestTerminationCode code);
  std::optional<StaticResponses::Answer> refusal_of_head(MHD_Connection *connection);
  static void track_connection(void *self, MHD_Connection *connection, void **socket_context,
                               MHD_ConnectionNotificationCode code);

  MHD_Result handle_api(MHD_Connection *connection, const char *method, ApiCall &call,
                        const char *upload_data, size_t *upload_data_size);
  void dispatch(MHD_Connection *connection, const char *method, ApiCall &call);

  RelayFunction relay_;
  std::chrono::seconds request_head_deadline_;
  StaticResponses responses_;
  std::optional<RelayWorkers> workers_;
  MHD_Daemon *daemon_ = nullptr;
};

namespace {

MHD_Result queue(MHD_Connection *connection, StaticResponses::Answer answer) {
  return MHD_queue_response(connection, answer.status, answer.response);
}

MHD_Result queue_relayed(MHD_Connection *connection, const relay::RelayResponse &answer) {
  MHD_Response *response = MHD_create_response_from_buffer(
      answer.body.size(), const_cast<char *>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
  // A content type that cannot be carried as a header falls back to the default.
  if (answer.content_type.empty() ||
      MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                              answer.content_type.c_str()) != MHD_YES)
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            "application/json; charset=utf-8");
  if (!answer.cache_control.empty())
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, answer.cache_control.c_str());
  unsigned status = answer.status >= 100 && answer.status <= 999 ? answer.status : 502;
  MHD_Result result = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return result;
}

MHD_Result collect_header(void *headers, MHD_ValueKind, const char *name, const char *value) {
  static_cast<std::vector<std::pair<std::string, std::string>> *>(headers)->emplace_back(
      name, value ? value : "");
  return MHD_YES;
}

// Marks a non-API request whose head was seen; /api requests carry an ApiCall instead.
char head_seen;

// Keeps the request target exactly as received: no percent-decoding anywhere.
size_t keep_escaped(void *, MHD_Connection *, char *text) { return std::strlen(text); }

} // namespace

void *LoopbackServer::begin_request(void *, const char *uri, MHD_Connection *) {
  // Only /api requests need state beyond what the library keeps; the raw target is copied here
  // because the library splits off the query before the handler runs.
  return uri && is_api_path(route_path_of(uri)) ? new ApiCall(uri) : nullptr;
}

void LoopbackServer::end_request(void *, MHD_Connection *connection, void **request_context,
                                 MHD_RequestTerminationCode) {
  if (*request_context != &head_seen)
    delete static_cast<ApiCall *>(*request_context);
  *request_context = nullptr;
  const MHD_ConnectionInfo *info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info && info->socket_context)
    static_cast<ConnectionClock *>(info->socket_context)->request_began = Clock::now();
}

void LoopbackServer::track_connection(void *, MHD_Connection *, void **socket_context,
                                      MHD_ConnectionNotificationCode code) {
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    *socket_context = new ConnectionClock;
  } else {
    delete static_cast<ConnectionClock *>(*socket_context);
    *socket_context = nullptr;
  }
}

// A request whose head took too long to arrive, or that announces a body over the limit, is
// refused before anything else happens.
std::optional<StaticResponses::Answer> LoopbackServer::refusal_of_head(MHD_Connection *connection) {
  const MHD_ConnectionInfo *info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info && info->socket_context &&
      Clock::now() - static_cast<ConnectionClock *>(info->socket_context)->request_began >
          request_head_deadline_)
    return responses_.request_timeout();
  const char *length =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  if (length && std::strtoull(length, nullptr, 10) > max_request_body)
    return responses_.payload_too_large();
  return std::nullopt;
}

// The library calls this first with the head only, then with each piece of the body, then once
// more with nothing. Answering on that last call keeps the connection alive for the next request.
MHD_Result LoopbackServer::handle(void *self, MHD_Connection *connection, const char *url,
                                  const char *method, const char *, const char *upload_data,
                                  size_t *upload_data_size, void **request_context) {
  auto *server = static_cast<LoopbackServer *>(self);
  auto *call = *request_context == &head_seen ? nullptr : static_cast<ApiCall *>(*request_context);
  const Route route = route_request(method, url);
  if (call && route.kind == RouteKind::relay)
    return server->handle_api(connection, method, *call, upload_data, upload_data_size);

  const bool first_call =
      call ? !std::exchange(call->head_seen, true) : *request_context == nullptr;
  if (first_call) {
    if (!call)
      *request_context = &head_seen;
    if (auto refusal = server->refusal_of_head(connection))
      return queue(connection, *refusal);
    return MHD_YES;
  }
  if (*upload_data_size != 0) { // a body sent with a request that has no use for it
    *upload_data_size = 0;
    return MHD_YES;
  }
  if (route.kind == RouteKind::relay) // the raw target was not kept; cannot happen in practice
    return queue_relayed(connection, relay::offline_answer());
  return queue(connection, server->responses_.for_route(route));
}

MHD_Result LoopbackServer::handle_api(MHD_Connection *connection, const char *method, ApiCall &call,
                                      const char *upload_data, size_t *upload_data_size) {
  if (call.answer)
    return queue_relayed(connection, *call.answer);
  if (call.dispatched)
    return MHD_YES;
  if (!call.head_seen) {
    // Returning without an answer lets the library read the body, sending "100 Continue"
    // first when the client asked for it.
    call.head_seen = true;
    if (auto refusal = refusal_of_head(connection))
      return queue(connection, *refusal);
    return MHD_YES;
  }
  if (*upload_data_size != 0) {
    // An announced length was checked with the head; a chunked body that grows too large is
    // cut off by closing the connection.
    if (call.body.size() + *upload_data_size > max_request_body)
      return MHD_NO;
    call.body.append(upload_data, *upload_data_size);
    *upload_data_size = 0;
    return MHD_YES;
  }
  dispatch(connection, method, call);
  return MHD_YES;
}

void LoopbackServer::dispatch(MHD_Connection *connection, const char *method, ApiCall &call) {
  relay::RelayRequest request{method, call.target, {}, std::move(call.body)};
  MHD_get_connection_values(connection, MHD_HEADER_KIND, collect_header, &request.headers);
  call.dispatched = true;

  // Suspend before posting, so a fast worker cannot resume a connection that is not suspended.
  MHD_suspend_connection(connection);
  auto job = [this, connection, &call, request = std::move(request)] {
    try {
      call.answer = relay_(request);
    } catch (const std::exception &) {
      call.answer = relay::offline_answer();
    }
    MHD_resume_connection(connection);
  };
  if (!workers_ || !workers_->post(job)) {
    call.answer = relay::offline_answer(); // shutting down
    MHD_resume_connection(connection);
  }
}

bool LoopbackServer::start(int listen_socket) {
  const unsigned pool = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  daemon_ = MHD_start_daemon(
      MHD_USE_AUTO | MHD_USE_INTERNAL_POLLING_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
      nullptr, &LoopbackServer::handle, this, MHD_OPTION_LISTEN_SOCKET, listen_socket,
      MHD_OPTION_THREAD_POOL_SIZE, pool, MHD_OPTION_CONNECTION_MEMORY_LIMIT, connection_memory,
      MHD_OPTION_CONNECTION_TIMEOUT, idle_timeout_seconds, MHD_OPTION_URI_LOG_CALLBACK,
      &LoopbackServer::begin_request, this, MHD_OPTION_NOTIFY_COMPLETED,
      &LoopbackServer::end_request, this, MHD_OPTION_NOTIFY_CONNECTION,
      &LoopbackServer::track_connection, this, MHD_OPTION_UNESCAPE_CALLBACK, &keep_escaped, nullptr,
      MHD_OPTION_END);
  if (!daemon_)
    close(listen_socket);
  return daemon_ != nullptr;
}

uint16_t LoopbackServer::port() const {
  const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  return info ? info->port : 0;
}

namespace {

// Binds and listens before anything else starts, so a taken port starts no worker.
int listen_on(const std::string &host, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
    return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  int on = 1; // a restart may bind while old connections linger; a live listener still refuses
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
      listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

} // namespace

std::shared_ptr<LoopbackServer> start_server(const ServerOptions &options) {
  int listen_socket = listen_on(options.host, options.port);
  if (listen_socket < 0)
    return nullptr;

  RelayFunction relay = options.relay;
  if (!relay) {
    auto log = std::make_shared<relay::OfflineLog>(std::cerr);
    relay = [config = relay::relay_config_from_environment(),
             log](const relay::RelayRequest &request) {
      return relay::relay(config, request, log.get());
    };
  }
  auto server = std::make_shared<LoopbackServer>(std::move(relay), options);
  if (!server->start(listen_socket))
    return nullptr;
  return server;
}

std::shared_ptr<LoopbackServer> start_server(const std::string &host, uint16_t port) {
  ServerOptions options;
  options.host = host;
  options.port = port;
  return start_server(options);
}

uint16_t listening_port(const LoopbackServer &server) { return server.port(); }

} // namespace vesk::server
