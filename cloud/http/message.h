// What the HTTP layer hands to the application and what it gets back.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::cloud::http {

struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string body;
  bool body_too_large = false;

  std::string query_value(const std::string &key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
  }
};

struct Response {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::string text; // when set, sent as the body instead of `body` (JSON already written)
};

} // namespace vesk::cloud::http
