// The cloud API: turns a parsed HTTP request into an answer. What can be checked before the body
// is read (the route, its body limit, the caller's token and rights) is checked by admit(); the
// body is then bounded, parsed and handed to the route.
#pragma once

#include <optional>
#include <variant>

#include "api/call.h"
#include "http/message.h"
#include "storage/engine.h"

namespace vesk::cloud::api {

class Service {
public:
  Service(storage::Database &db, Settings settings = {});

  // A refusal to send without reading the body, or nothing when the request may go on.
  std::optional<http::Response> admit(http::Request &request);
  // Answers a request; one not admitted yet is admitted first.
  http::Response handle(http::Request &request);

private:
  struct Admitted {
    const Route *route = nullptr;
    http::Params params;
    Identity who;
  };

  std::optional<http::Response> check_admission(http::Request &request);
  http::Response dispatch(http::Request &request);
  // The answer to a request whose handling threw the exception being handled: 503 when the
  // database is unavailable (nothing was kept, the caller may send it again), else 500.
  static http::Response failure_answer(const http::Request &request);
  std::variant<Identity, http::Response> identify(const std::string &authorization);
  http::Response run_once(Call &call, const Route &route, const std::string &client_ref);

  storage::Database &db_;
  Settings settings_;
  RouteTable routes_;
};

} // namespace vesk::cloud::api
