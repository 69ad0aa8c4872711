/*
 * Reads numeric ids out of request paths and builds the JSON answers handlers return. Success
 * answers go through ok(), which merges the handler's fields into the envelope; errors carry a
 * status and a message, to which invalid() adds the messages by field.
 */
#include "api/call.h"

namespace vesk::cloud::api {

std::optional<int64_t> Call::path_id(const std::string &name) const {
  auto it = params.find(name);
  // Eighteen digits stay below 10^18, so the int64_t sum cannot overflow. "007" gives 7; "0", "-5"
  // and "+5" give nullopt.
  if (it == params.end() || it->second.empty() || it->second.size() > 18)
    return std::nullopt;
  int64_t value = 0;
  for (char c : it->second) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value <= 0)
    return std::nullopt;
  return value;
}

http::Response ok(json body) {
  json out = {{"status", "success"}};
  // Copied after "status" is set, so a "status" key in body would replace "success".
  for (auto &[key, value] : body.items())
    out[key] = std::move(value);
  return http::Response{200, std::move(out), {}, {}};
}

http::Response created(json body) {
  http::Response response = ok(std::move(body));
  response.status = 201;
  return response;
}

http::Response fail(int status, const std::string &message) {
  return http::Response{status, {{"status", "error"}, {"message", message}}, {}, {}};
}

http::Response invalid(const Errors &errors, const std::string &message) {
  std::string text = message;
  // Json objects keep their keys sorted, so with errors on "name" and "email" the e-mail's message
  // is shown, whichever was added first.
  if (text.empty()) {
    // The first message of the first field, as callers show it.
    for (auto &[field, list] : errors.fields().items()) {
      text = list.at(0).get<std::string>();
      break;
    }
  }
  return http::Response{
      422, {{"status", "error"}, {"message", text}, {"errors", errors.fields()}}, {}, {}};
}

http::Response not_found(const std::string &what) { return fail(404, what + " not found."); }

http::Response too_many_attempts(int64_t retry_after_seconds) {
  // Rounds up: 60 seconds give 1 minute, 61 give 2.
  int64_t minutes = (retry_after_seconds + 59) / 60;
  http::Response response =
      fail(429, "Too many failed sign-in attempts. Try again in " + std::to_string(minutes) +
                    (minutes == 1 ? " minute." : " minutes."));
  response.body["retry_after"] = retry_after_seconds;
  response.headers.emplace_back("Retry-After", std::to_string(retry_after_seconds));
  return response;
}

} // namespace vesk::cloud::api
