// A small cloud service on loopback for the relay tests: it records every request it receives
// exactly as it arrived and answers by path.
//
//   /api/status/<code>          that status with a JSON validation-error body
//   /api/no-content-type        200 without a Content-Type header
//   /api/redirect/<n>?code=<c>  c (default 302) to /api/redirect/<n-1> while n > 0, body "hop <n>"
//   /api/redirect-to?location=<url>&code=<c>   c (default 302) to <url>
//   /api/gzip                   gzip-encoded JSON (kGzipPayload)
//   /api/bytes/<n>              n bytes with a Content-Length
//   /api/chunked/<n>            n bytes, chunked, without a Content-Length
//   /api/set-cookie             200 JSON with a Set-Cookie header
//   anything else               200 JSON {"method":..., "target":...}
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct MHD_Daemon;

namespace vesk::relay::testing {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
  std::string method;
  std::string target; // raw, with the query
  Headers headers;    // names as received
  std::string body;

  // Every value of the header `name` (compared without case).
  std::vector<std::string> values(std::string_view name) const;
};

inline constexpr const char *kValidationBody =
    R"({"status":"error","message":"The given data was invalid.","errors":{"name":["The name field is required."]}})";
inline constexpr const char *kGzipPayload =
    R"({"status":"success","products":[{"id":1,"name":"Tea 250 g"}]})";

struct TlsIdentity {
  std::string cert_pem;
  std::string key_pem;
};

class TestCloud {
public:
  explicit TestCloud(std::optional<TlsIdentity> tls = std::nullopt);
  ~TestCloud();
  TestCloud(const TestCloud &) = delete;
  TestCloud &operator=(const TestCloud &) = delete;

  uint16_t port() const { return port_; }
  // The cloud API base URL of this service, e.g. "http://127.0.0.1:41234/api".
  std::string base_url(const std::string &host = "127.0.0.1") const;
  std::vector<ReceivedRequest> received() const;
  // How many connections were opened to this service so far.
  int connections() const { return connections_; }

  // Called by the HTTP library's thread.
  void record(ReceivedRequest request);
  void count_connection() { ++connections_; }

private:
  std::optional<TlsIdentity> tls_;
  MHD_Daemon *daemon_ = nullptr;
  uint16_t port_ = 0;
  std::atomic<int> connections_ = 0;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

} // namespace vesk::relay::testing
