// What the HTTP layer hands to the application and what it gets back.
#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vesk::cloud::http {

struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string remote_address; // the peer's IP address as text
  std::string body;
  bool body_too_large = false;
  // Set by the application when it admits the request, before the body is read.
  std::size_t max_body = 16 * 1024 * 1024;
  std::any admitted;

  std::string query_value(const std::string &key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
  }
};

struct Response {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::string text; // when set, sent as the body instead of `body` (JSON already written)
  std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace vesk::cloud::http
