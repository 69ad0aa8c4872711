// A plain HTTP client for driving the loopback server from the tests.
#pragma once

#include <string>

#include "test_cloud.h"

namespace vesk::relay::testing {

struct HttpResult {
  long status = 0; // 0: no answer
  Headers headers; // of the final answer
  std::string body;

  std::string header(std::string_view name) const; // first value, or empty
  bool has_header(std::string_view name) const;
};

HttpResult http_request(const std::string &url, const std::string &method = "GET",
                        const Headers &headers = {}, const std::string &body = {});

struct UploadResult {
  long status = 0;      // 0: the connection closed without an answer
  std::size_t sent = 0; // body bytes handed to the connection before it answered or closed
};

// POSTs `size` bytes to `url`, announced with a Content-Length or sent chunked without one.
UploadResult http_upload(const std::string &url, std::size_t size, bool chunked);

} // namespace vesk::relay::testing
