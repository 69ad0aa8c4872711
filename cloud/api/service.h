// The cloud API: turns a parsed HTTP request into an answer, checking the bearer token and the
// caller's rights before the route's handler runs.
#pragma once

#include "api/call.h"
#include "http/message.h"
#include "storage/engine.h"

namespace vesk::cloud::api {

class Service {
public:
  Service(storage::Database &db, Settings settings = {});
  http::Response handle(const http::Request &request);

private:
  http::Response dispatch(const http::Request &request);
  std::optional<Identity> identify(const std::string &authorization);

  storage::Database &db_;
  Settings settings_;
  RouteTable routes_;
};

} // namespace vesk::cloud::api
