#include "http/server.h"

#include "http/compression.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace vesk::cloud::http {

namespace {

// Per-connection request state kept between libmicrohttpd's calls for one request.
struct Pending {
  Request request;
  // An answer decided before the body was read (bad token, declared size over the limit); the
  // body is then read and dropped, and this answer sent at its end.
  std::optional<Response> refusal;
};

// A refused body declared up to this size is read and dropped before the refusal is sent. A
// client still sending when the server answers and closes gets the connection reset, which can
// discard the answer it was sent; past this size the answer goes out at once regardless.
constexpr uint64_t kDrainLimit = 32ull << 20;

const char *kAllowHeaders = "Authorization, Content-Type, Accept, X-Requested-With";
const char *kAllowMethods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";

MHD_Result collect(void *cls, MHD_ValueKind, const char *key, const char *value) {
  auto *query = static_cast<std::map<std::string, std::string> *>(cls);
  query->emplace(key ? key : "", value ? value : "");
  return MHD_YES;
}

void add_common_headers(MHD_Response *response) {
  // Clients authenticate with a bearer header, never with cookies, so any origin may call.
  MHD_add_response_header(response, "Access-Control-Allow-Origin", "*");
  MHD_add_response_header(response, "Access-Control-Allow-Headers", kAllowHeaders);
  MHD_add_response_header(response, "Access-Control-Allow-Methods", kAllowMethods);
  MHD_add_response_header(response, "Access-Control-Max-Age", "600");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  // Whether a body is compressed depends on the caller's Accept-Encoding.
  MHD_add_response_header(response, "Vary", "Accept-Encoding");
}

ssize_t read_body(void *cls, uint64_t pos, char *buf, size_t max) {
  auto *body = static_cast<std::string *>(cls);
  if (pos >= body->size())
    return MHD_CONTENT_READER_END_OF_STREAM;
  size_t n = std::min(max, body->size() - static_cast<size_t>(pos));
  std::memcpy(buf, body->data() + pos, n);
  return static_cast<ssize_t>(n);
}

void free_body(void *cls) { delete static_cast<std::string *>(cls); }

bool caller_accepts_gzip(MHD_Connection *connection) {
  const char *accepted =
      MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING);
  return accepted && accepts_gzip(accepted);
}

// The body is handed over, not copied: large answers (a full catalogue) are streamed from it.
// Bodies of a few KiB and more go out gzip-compressed when the caller accepts it.
MHD_Result send(MHD_Connection *connection, int status, std::string body,
                const std::vector<std::pair<std::string, std::string>> &headers = {}) {
  bool compressed = false;
  if (body.size() >= kCompressFrom && caller_accepts_gzip(connection)) {
    if (auto packed = gzip(body)) {
      body = std::move(*packed);
      compressed = true;
    }
  }
  auto *owned = new std::string(std::move(body));
  MHD_Response *response =
      MHD_create_response_from_callback(owned->size(), 256 * 1024, read_body, owned, free_body);
  add_common_headers(response);
  for (const auto &[name, value] : headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  if (!owned->empty())
    MHD_add_response_header(response, "Content-Type", "application/json; charset=utf-8");
  if (compressed)
    MHD_add_response_header(response, "Content-Encoding", "gzip");
  MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(status), response);
  MHD_destroy_response(response);
  return result;
}

MHD_Result send(MHD_Connection *connection, Response response) {
  std::string text =
      !response.text.empty()
          ? std::move(response.text)
          : response.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return send(connection, response.status, std::move(text), response.headers);
}

std::string peer_address(MHD_Connection *connection) {
  const MHD_ConnectionInfo *info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr)
    return "";
  char text[INET6_ADDRSTRLEN] = "";
  const sockaddr *address = info->client_addr;
  if (address->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text,
              sizeof text);
  else if (address->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text,
              sizeof text);
  return text;
}

MHD_Result answer(void *cls, MHD_Connection *connection, const char *url, const char *method,
                  const char *, const char *upload_data, size_t *upload_data_size, void **con_cls) {
  auto *server = static_cast<Server *>(cls);
  if (*con_cls == nullptr) {
    auto *state = new Pending();
    *con_cls = state;
    Request &request = state->request;
    request.method = method;
    request.path = url;
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collect, &request.query);
    if (const char *auth =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_AUTHORIZATION))
      request.authorization = auth;
    request.remote_address = peer_address(connection);
    if (request.method == "OPTIONS")
      return MHD_YES;
    // Refusals that need no body (unknown route, bad token, declared size over the route's
    // limit) are decided before any of the body is kept or parsed.
    const char *length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    const uint64_t declared = length ? std::strtoull(length, nullptr, 10) : 0;
    if (server->admit()) {
      Server::InFlight guard(*server);
      state->refusal = server->admit()(request);
    }
    if (!state->refusal && declared > request.max_body) {
      request.body_too_large = true;
      Server::InFlight guard(*server);
      state->refusal = server->handler()(request);
    }
    if (state->refusal && declared > kDrainLimit)
      return send(connection, std::move(*state->refusal));
    return MHD_YES;
  }
  auto *pending = static_cast<Pending *>(*con_cls);
  Request &request = pending->request;
  if (pending->refusal) {
    if (*upload_data_size > 0) {
      *upload_data_size = 0;
      return MHD_YES;
    }
    return send(connection, std::move(*pending->refusal));
  }
  if (*upload_data_size > 0) {
    // A body without a declared length that grows over the limit is dropped as it arrives (the
    // connection's time limit ends a slow one) and answered with 413 at its end.
    if (!request.body_too_large && request.body.size() + *upload_data_size > request.max_body) {
      request.body_too_large = true;
      request.body.clear();
      request.body.shrink_to_fit();
    }
    if (!request.body_too_large)
      request.body.append(upload_data, *upload_data_size);
    *upload_data_size = 0;
    return MHD_YES;
  }
  if (request.method == "OPTIONS")
    return send(connection, 204, "");
  Server::InFlight guard(*server);
  return send(connection, server->handler()(request));
}

void finished(void *, MHD_Connection *, void **con_cls, MHD_RequestTerminationCode) {
  delete static_cast<Pending *>(*con_cls);
  *con_cls = nullptr;
}

} // namespace

std::optional<std::string> Server::start(const ServerOptions &options) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options.port);
  if (inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1)
    return "invalid listen address: " + options.host;

  // poll(), not epoll: with epoll, libmicrohttpd's quiesce removes the listening socket from each
  // worker's set while the worker may be removing it too, and aborts the process when it loses
  // that race; with poll the workers are only woken and leave the socket out themselves.
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ITC | MHD_USE_ERROR_LOG;
  std::vector<MHD_OptionItem> items{
      {MHD_OPTION_SOCK_ADDR, 0, &address},
      {MHD_OPTION_THREAD_POOL_SIZE, options.threads ? options.threads : 1u, nullptr},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&finished), nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, 60, nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, 1000, nullptr},
  };
  if (!options.tls_cert_pem.empty()) {
    flags |= MHD_USE_TLS;
    items.push_back(
        {MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(options.tls_cert_pem.c_str())});
    items.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(options.tls_key_pem.c_str())});
  }
  items.push_back({MHD_OPTION_END, 0, nullptr});
  daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &answer, this, MHD_OPTION_ARRAY,
                             items.data(), MHD_OPTION_END);
  if (!daemon_)
    return "cannot listen on " + options.host + ":" + std::to_string(options.port);
  const MHD_DaemonInfo *info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : options.port;
  return std::nullopt;
}

void Server::stop() {
  if (!daemon_)
    return;
  MHD_socket listener = MHD_quiesce_daemon(daemon_);
  if (listener != MHD_INVALID_SOCKET)
    close(listener);
  // Requests already being handled finish and are answered before the connections close.
  for (int waited = 0; in_flight_.load() > 0 && waited < 30000; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

} // namespace vesk::cloud::http
