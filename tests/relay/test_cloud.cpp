/*
 * Runs a libmicrohttpd daemon whose callbacks assemble each request in a heap-allocated Exchange,
 * store a copy in the TestCloud and answer by path. The Exchange is created when the request line
 * arrives, filled by repeated on_request calls (headers first, then body pieces, then a final call
 * without data), and deleted on completion. The daemon runs the callbacks on its own thread while
 * the test reads the results, so the request list is guarded by a mutex and the connection count
 * is atomic.
 */
#include "test_cloud.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vesk::relay::testing {
namespace {

struct Exchange {
  ReceivedRequest request;
  bool started = false;
};

std::string gzip(std::string_view data) {
  z_stream stream{};
  // Window bits 15 plus 16 make zlib write a gzip header and trailer instead of its own wrapper.
  // The output buffer is sized from deflateBound, so one Z_FINISH call can complete the stream,
  // and total_out then trims the unused tail.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string query_value(MHD_Connection *connection, const char *key, const char *fallback) {
  const char *value = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, key);
  return value ? value : fallback;
}

MHD_Result queue(MHD_Connection *connection, unsigned status, const std::string &body,
                 const Headers &headers) {
  // The library copies the body because callers pass temporaries that may be gone before the
  // answer is sent. Destroying the response below only drops this function's reference; the queued
  // one lives until the library is done with it.
  MHD_Response *response = MHD_create_response_from_buffer(
      body.size(), const_cast<char *>(body.data()), MHD_RESPMEM_MUST_COPY);
  for (const auto &[name, value] : headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_Result result = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return result;
}

// Hands out filler bytes while counting down the heap-allocated remainder. With 10000 left and
// room for 4096, successive calls return 4096, 4096 and 1808, and the next one ends the stream; a
// size of 0 ends it at once.
ssize_t fill_chunk(void *cls, uint64_t, char *buffer, size_t max) {
  auto *remaining = static_cast<size_t *>(cls);
  if (*remaining == 0)
    return MHD_CONTENT_READER_END_OF_STREAM;
  const size_t n = std::min(max, *remaining);
  std::fill_n(buffer, n, 'x');
  *remaining -= n;
  return static_cast<ssize_t>(n);
}

MHD_Result queue_chunked(MHD_Connection *connection, size_t size) {
  MHD_Response *response =
      MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 4096, fill_chunk, new size_t(size),
                                        [](void *cls) { delete static_cast<size_t *>(cls); });
  MHD_Result result = MHD_queue_response(connection, 200, response);
  MHD_destroy_response(response);
  return result;
}

// The number after `prefix` in `path`, or nullopt when `path` is not prefix + digits.
std::optional<size_t> number_after(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix))
    return std::nullopt;
  auto digits = path.substr(prefix.size());
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit))
    return std::nullopt;
  return std::stoul(std::string(digits));
}

MHD_Result respond(MHD_Connection *connection, const ReceivedRequest &request) {
  const std::string_view target = request.target;
  const std::string_view path = target.substr(0, target.find('?'));
  const Headers json = {{"Content-Type", "application/json"}};

  if (auto code = number_after(path, "/api/status/"))
    return queue(connection, static_cast<unsigned>(*code), kValidationBody, json);
  if (path == "/api/no-content-type")
    return queue(connection, 200, R"({"status":"success"})", {});
  // A target of /api/redirect/2?code=307 leads to /api/redirect/1?code=307 and then to
  // /api/redirect/0?code=307, which fails the hops test and gets the 200 echo below, ending the
  // chain.
  if (auto hops = number_after(path, "/api/redirect/"); hops && *hops > 0) {
    const std::string code = query_value(connection, "code", "302");
    return queue(connection, std::stoul(code), "hop " + std::to_string(*hops),
                 {{"Location", "/api/redirect/" + std::to_string(*hops - 1) + "?code=" + code},
                  {"Content-Type", "text/plain"}});
  }
  if (path == "/api/redirect-to")
    return queue(connection, std::stoul(query_value(connection, "code", "302")), "moved",
                 {{"Location", query_value(connection, "location", "")}});
  if (path == "/api/gzip")
    return queue(connection, 200, gzip(kGzipPayload),
                 {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}});
  if (auto size = number_after(path, "/api/bytes/"))
    return queue(connection, 200, std::string(*size, 'x'), {{"Content-Type", "text/plain"}});
  if (auto size = number_after(path, "/api/chunked/"))
    return queue_chunked(connection, *size);
  if (path == "/api/set-cookie")
    return queue(connection, 200, R"({"status":"success"})",
                 {{"Content-Type", "application/json"}, {"Set-Cookie", "session=cloud; Path=/"}});

  nlohmann::json echo = {{"method", request.method}, {"target", request.target}};
  return queue(connection, 200, echo.dump(), {{"Content-Type", "application/json; charset=utf-8"}});
}

// Called with the URI before it is parsed, so the query and percent escapes are still as sent;
// on_request gets its URL without the query. The returned pointer becomes *context there.
void *on_uri(void *, const char *uri, MHD_Connection *) {
  auto *exchange = new Exchange;
  exchange->request.target = uri;
  return exchange;
}

void on_completed(void *, MHD_Connection *, void **context, MHD_RequestTerminationCode) {
  delete static_cast<Exchange *>(*context);
  *context = nullptr;
}

void on_connection(void *cloud, MHD_Connection *, void **, MHD_ConnectionNotificationCode code) {
  if (code == MHD_CONNECTION_NOTIFY_STARTED)
    static_cast<TestCloud *>(cloud)->count_connection();
}

MHD_Result collect_header(void *cls, MHD_ValueKind, const char *name, const char *value) {
  static_cast<Headers *>(cls)->emplace_back(name, value ? value : "");
  return MHD_YES;
}

MHD_Result on_request(void *cls, MHD_Connection *connection, const char *, const char *method,
                      const char *, const char *upload, size_t *upload_size, void **context) {
  auto *exchange = static_cast<Exchange *>(*context);
  // The first call brings headers only. Returning without queueing a response lets the library go
  // on to read the body.
  if (!exchange->started) {
    exchange->started = true;
    exchange->request.method = method;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collect_header,
                              &exchange->request.headers);
    return MHD_YES;
  }
  // Body data may come in several pieces, and a zeroed size tells the library that the piece was
  // consumed.
  if (*upload_size) {
    exchange->request.body.append(upload, *upload_size);
    *upload_size = 0;
    return MHD_YES;
  }
  // Recording comes before answering, so a client that has its answer finds the request in
  // received(). record() takes a copy, which leaves the Exchange usable for respond().
  static_cast<TestCloud *>(cls)->record(exchange->request);
  return respond(connection, exchange->request);
}

} // namespace

std::vector<std::string> ReceivedRequest::values(std::string_view name) const {
  std::vector<std::string> found;
  // The four-iterator form of std::equal also compares lengths, so Content does not match
  // Content-Type.
  for (const auto &[key, value] : headers)
    if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      found.push_back(value);
  return found;
}

TestCloud::TestCloud(std::optional<TlsIdentity> tls) : tls_(std::move(tls)) {
  // The port is left at zero, so the kernel picks one, which is read back from the running daemon.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD;
  std::vector<MHD_OptionItem> options = {
      {MHD_OPTION_SOCK_ADDR, 0, &address},
      {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(on_uri), nullptr},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(on_completed), nullptr},
      {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(on_connection), this}};
  if (tls_) {
    // The library is given pointers into tls_, a member that lives until the daemon has been
    // stopped.
    flags |= MHD_USE_TLS;
    options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(tls_->key_pem.c_str())});
    options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(tls_->cert_pem.c_str())});
  }
  options.push_back({MHD_OPTION_END, 0, nullptr});
  daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, on_request, this, MHD_OPTION_ARRAY,
                             options.data(), MHD_OPTION_END);
  if (!daemon_)
    throw std::runtime_error("test cloud did not start");
  port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
}

// Stopping the daemon ends its thread before the mutex and the list it uses are destroyed.
TestCloud::~TestCloud() { MHD_stop_daemon(daemon_); }

std::string TestCloud::base_url(const std::string &host) const {
  return std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + "/api";
}

std::vector<ReceivedRequest> TestCloud::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void TestCloud::record(ReceivedRequest request) {
  std::lock_guard lock(mutex_);
  received_.push_back(std::move(request));
}

} // namespace vesk::relay::testing
