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

// The answer for the page; when it is the offline answer, also why and for which address.
struct Outcome {
  RelayResponse response;
  OfflineCause cause = OfflineCause::none;
  std::string url;
};

Outcome answered(RelayResponse response) { return {std::move(response), OfflineCause::none, {}}; }

Outcome offline(OfflineCause cause, std::string url) {
  return {offline_answer(), cause, std::move(url)};
}

Outcome relay_call(const RelayConfig &config, const RelayRequest &request) {
  if (config.base_url.empty())
    return offline(OfflineCause::no_cloud_address, {});
  if (request.body.size() > config.max_request_body)
    return answered(request_too_large_answer());
  auto outgoing = outgoing_request(config.base_url, request);
  if (!outgoing)
    return offline(OfflineCause::request_not_sendable, config.base_url);

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(config.total_timeout_ms);
  CloudClient client(config);
  for (int redirects = 0;; ++redirects) {
    CloudAnswer answer = client.send(*outgoing, request.body, deadline);
    // No status line means no answer; an answer too large to hold is abandoned the same way.
    if (answer.status == 0)
      return offline(answer.failure, outgoing->url);
    if (answer.too_large)
      return offline(OfflineCause::answer_too_large, outgoing->url);
    if (redirects == config.max_redirects || !is_followed_redirect(answer.status))
      return answered(passed_on(std::move(answer)));
    auto next = redirected_request(*outgoing, answer.status, answer.redirect_url);
    if (!next)
      return answered(passed_on(std::move(answer)));
    outgoing = std::move(next);
  }
}

} // namespace

RelayResponse relay(const RelayConfig &config, const RelayRequest &request, OfflineLog *log) {
  Outcome outcome;
  try {
    outcome = relay_call(config, request);
  } catch (const std::exception &) { // out of memory: no answer can be built from the cloud's
    outcome = offline(OfflineCause::answer_too_large, config.base_url);
  }
  if (log)
    log->record(outcome.cause, outcome.url);
  return std::move(outcome.response);
}

} // namespace vesk::relay
