#include "cloud_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "curl_global.h"

namespace vesk::relay {
namespace {

struct HeaderListDeleter {
  void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using HeaderLines = std::unique_ptr<curl_slist, HeaderListDeleter>;

struct BodySink {
  std::string body;
  std::size_t limit;
  bool too_large = false;
};

size_t append_body(char *data, size_t size, size_t count, void *user) {
  auto *sink = static_cast<BodySink *>(user);
  const size_t bytes = size * count;
  if (bytes > sink->limit - sink->body.size()) {
    sink->too_large = true;
    return 0; // makes libcurl stop the transfer
  }
  try {
    sink->body.append(data, bytes);
  } catch (const std::bad_alloc &) { // must not unwind through libcurl
    sink->too_large = true;
    return 0;
  }
  return bytes;
}

bool has_header(const HeaderList &headers, std::string_view lower_name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto &header) {
    return std::equal(header.first.begin(), header.first.end(), lower_name.begin(),
                      lower_name.end(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
  });
}

void add_line(HeaderLines &lines, const std::string &line) {
  lines.reset(curl_slist_append(lines.release(), line.c_str()));
}

// libcurl would add headers of its own that the page did not send: a form Content-Type for
// bodies and Expect: 100-continue for large ones (a pointless wait on the cloud). A line of
// "Name:" removes such a header; "Name;" sends a header with an empty value.
HeaderLines header_lines(const OutgoingRequest &request, bool body_fields) {
  HeaderLines lines;
  for (const auto &[name, value] : request.headers)
    add_line(lines, value.empty() ? name + ";" : name + ": " + value);
  add_line(lines, "Expect:");
  if (body_fields && !has_header(request.headers, "content-type"))
    add_line(lines, "Content-Type:");
  return lines;
}

long remaining_ms(CloudClient::Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return std::max<long>(1, left.count());
}

void set_transfer_options(CURL *curl, const std::string &url, const RelayConfig &config,
                          CloudClient::Deadline deadline) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L); // the path reaches the cloud as the page sent it
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for name lookups
  const long total_ms = remaining_ms(deadline);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total_ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(config.connect_timeout_ms, total_ms));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed by the caller
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl can decode
  // With a CA file set, libcurl keeps its default CA directory (the system store) as well.
  if (!config.ca_file.empty())
    curl_easy_setopt(curl, CURLOPT_CAINFO, config.ca_file.c_str());
}

// Returns whether the request goes out with body fields (and so with a Content-Length).
bool set_method_and_body(CURL *curl, const OutgoingRequest &request, std::string_view body) {
  if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return false;
  }
  if (request.method == "GET")
    return false;
  // POST keeps libcurl's own method handling so that redirects follow the usual rules.
  if (request.method != "POST")
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // An empty POST still says "Content-Length: 0", as browsers do.
  if (!request.send_body && request.method != "POST")
    return false;
  // Never a null pointer: libcurl would then read the body from standard input.
  const std::string_view sent = request.send_body ? body : std::string_view("");
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.size()));
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, sent.data());
  return true;
}

// The cause of a transfer that ended without a status line.
OfflineCause failure_of(CURL *curl, CURLcode result) {
  switch (result) {
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return OfflineCause::name_not_resolved;
  case CURLE_COULDNT_CONNECT: {
    long os_error = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_error);
    return os_error == ECONNREFUSED ? OfflineCause::connection_refused
                                    : OfflineCause::cannot_connect;
  }
  case CURLE_PEER_FAILED_VERIFICATION:
    return OfflineCause::certificate_not_trusted;
  case CURLE_SSL_CACERT_BADFILE:
    return OfflineCause::ca_file_unusable;
  case CURLE_SSL_CONNECT_ERROR: // the handshake failed, e.g. the port does not speak TLS
    return OfflineCause::tls_failed;
  case CURLE_OPERATION_TIMEDOUT:
    return OfflineCause::time_limit;
  default:
    return OfflineCause::no_http_answer;
  }
}

} // namespace

CloudClient::CloudClient(const RelayConfig &config) : config_(config) {
  ensure_curl_initialised();
  handle_ = curl_easy_init();
}

CloudClient::~CloudClient() { curl_easy_cleanup(static_cast<CURL *>(handle_)); }

CloudAnswer CloudClient::send(const OutgoingRequest &request, std::string_view body,
                              Deadline deadline) {
  CloudAnswer answer;
  auto *curl = static_cast<CURL *>(handle_);
  if (!curl) {
    answer.failure = OfflineCause::no_http_answer;
    return answer;
  }
  // Reset keeps the live connection, so a redirect to the same host reuses it.
  curl_easy_reset(curl);
  set_transfer_options(curl, request.url, config_, deadline);
  const bool body_fields = set_method_and_body(curl, request, body);
  HeaderLines lines = header_lines(request, body_fields);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines.get());

  BodySink sink{{}, config_.max_answer_body};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // A declared length over the limit fails at once instead of after the download. A HEAD
  // answer's length describes a body that never comes.
  if (request.method != "HEAD")
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(config_.max_answer_body));

  const CURLcode result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.too_large = sink.too_large || result == CURLE_FILESIZE_EXCEEDED;
  if (answer.status == 0)
    answer.failure = failure_of(curl, result);
  if (const char *type = nullptr;
      curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    answer.content_type = type;
  if (const char *location = nullptr;
      curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
    answer.redirect_url = location;
  answer.body = std::move(sink.body);
  return answer;
}

} // namespace vesk::relay
