// Test clients for the loopback server: libcurl for well-formed requests, a raw socket for the
// malformed ones a real client would never send.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk::test {

struct HttpAnswer {
  long status = 0;                                 // 0: no HTTP answer
  std::multimap<std::string, std::string> headers; // names lower-cased
  std::string body;

  std::optional<std::string> header(const std::string &lower_name) const;
};

struct HttpCall {
  std::string method = "GET";
  std::string target = "/";
  std::vector<std::string> headers; // "Name: value"
  std::string body;
  std::chrono::milliseconds timeout{10000};
};

HttpAnswer http(uint16_t port, const HttpCall &call);

// Sends bytes over a fresh connection and returns what came back until the server closed or
// the timeout passed. `pause` is slept between single bytes when set (a trickling client).
std::string raw_exchange(uint16_t port, const std::string &bytes,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10),
                         std::chrono::milliseconds pause = std::chrono::milliseconds(0));

} // namespace vesk::test
