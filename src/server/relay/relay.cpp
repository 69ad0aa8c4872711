#include "relay.h"

#include <algorithm>

#include "cloud_client.h"
#include "outgoing_request.h"

namespace vesk::relay {

constexpr const char *kJsonType = "application/json; charset=utf-8";

RelayResponse offline_answer() {
  return {503, kJsonType, "",
          R"({"status":"error","offline":true,"message":"Cloud server unreachable (offline)."})"};
}

RelayResponse request_too_large_answer() {
  return {413, kJsonType, "", R"({"status":"error","message":"Request body too large."})"};
}

namespace {

// A header value must be visible ASCII, spaces or tabs; anything else cannot be sent on.
bool is_carriable_header_value(std::string_view value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) {
    return c == '\t' || (c >= 0x20 && c < 0x7f);
  });
}

RelayResponse passed_on(CloudAnswer answer) {
  std::string type =
      is_carriable_header_value(answer.content_type) ? std::move(answer.content_type) : kJsonType;
  return {static_cast<int>(answer.status), std::move(type), "no-store", std::move(answer.body)};
}

RelayResponse relay_call(const RelayConfig &config, const RelayRequest &request) {
  if (config.base_url.empty())
    return offline_answer();
  if (request.body.size() > config.max_request_body)
    return request_too_large_answer();
  auto outgoing = outgoing_request(config.base_url, request);
  if (!outgoing)
    return offline_answer();

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(config.total_timeout_ms);
  CloudClient client(config);
  for (int redirects = 0;; ++redirects) {
    CloudAnswer answer = client.send(*outgoing, request.body, deadline);
    // Whatever the cause (name lookup, refusal, TLS, a time limit, a lost connection), no status
    // line means no answer; an answer too large to hold is abandoned the same way.
    if (answer.status == 0 || answer.too_large)
      return offline_answer();
    if (redirects == config.max_redirects || !is_followed_redirect(answer.status))
      return passed_on(std::move(answer));
    auto next = redirected_request(*outgoing, answer.status, answer.redirect_url);
    if (!next)
      return passed_on(std::move(answer));
    outgoing = std::move(next);
  }
}

} // namespace

RelayResponse relay(const RelayConfig &config, const RelayRequest &request) {
  try {
    return relay_call(config, request);
  } catch (const std::exception &) { // out of memory: no answer can be built from the cloud's
    return offline_answer();
  }
}

} // namespace vesk::relay
