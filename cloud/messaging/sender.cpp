#include "messaging/sender.h"

#include <curl/curl.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "api/clock.h"
#include "messaging/endpoint.h"
#include "storage/stores.h"

namespace vesk::cloud::messaging {

using json = nlohmann::json;

namespace {

constexpr int kBatch = 50;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Where and how a store's messages go; empty `url` with the reason when they cannot go at all.
struct Gateway {
  std::string url, token, refusal;
};

// Checks the store's settings as they are now, not as they were when the message was queued, so
// switching the gateway off also stops messages already waiting. Unreadable settings parse to a
// discarded value rather than throwing, and count as switched off.
Gateway gateway_of(const storage::Store &store, const security::SecretBox *secrets) {
  json settings = json::parse(store.settings, nullptr, false);
  if (!settings.is_object() || settings.value("whatsapp_enabled", false) != true ||
      settings.value("whatsapp_provider", "") != "cloud_api")
    return {"", "", "WhatsApp delivery through the gateway is switched off for this store."};
  std::string url = settings.value("whatsapp_api_url", "");
  if (url.empty())
    return {"", "", "The store has no WhatsApp gateway address."};
  if (!allowed_endpoint(url))
    return {"", "", kEndpointRefused};
  json sealed = json::parse(store.secrets, nullptr, false);
  std::string token;
  if (secrets && sealed.is_object() && sealed.contains("whatsapp_api_token"))
    token = secrets->open(sealed["whatsapp_api_token"].get<std::string>()).value_or("");
  return {url, token, ""};
}

// Status 0 means no answer came. Other refusals, such as 400 or 401, would likely meet the same
// answer again.
bool worth_retrying(const PostResult &r) {
  return r.status == 0 || r.status >= 500 || r.status == 408 || r.status == 429;
}

// The outcome in words, for the store's message list. A gateway that echoes the bearer token in
// its answer does not get it shown there: the token is write-only.
std::string reason(const PostResult &r, const std::string &token) {
  if (r.status == 0)
    return "No answer from the gateway: " + r.error;
  std::string text = "The gateway answered HTTP " + std::to_string(r.status);
  if (r.answer.empty())
    return text;
  std::string answer = r.answer;
  // An empty token would match at every position, so the loop is skipped without one.
  for (size_t at = token.empty() ? std::string::npos : answer.find(token); at != std::string::npos;
       at = answer.find(token, at))
    answer.replace(at, token.size(), "[token]");
  return text + ": " + answer;
}

} // namespace

Sender::Sender(storage::Database &db, std::shared_ptr<const security::SecretBox> secrets,
               SenderOptions options)
    : db_(db), secrets_(std::move(secrets)), options_(options) {}

Sender::~Sender() { stop(); }

void Sender::start() {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Messages a stopped sender left half-sent go back to the queue before anything is sent; this
  // waits for the outbox to exist (a service started with its migrations pending has none yet).
  loop_.start(options_.poll, [this, released = false]() mutable {
    try {
      if (!released) {
        db_.write([](storage::Connection &c) { storage::release_unfinished_outbox(c, now_ms()); });
        released = true;
      }
      send_due();
    } catch (const std::exception &) {
      // The database was busy or failed; the messages stay queued for the next round.
    }
    return false;
  });
}

void Sender::stop() { loop_.stop(); }

int Sender::send_due() {
  std::vector<storage::OutboxMessage> due;
  {
    auto conn = db_.connection();
    due = storage::due_outbox_messages(*conn, now_ms(), kBatch);
  }
  int posted = 0;
  for (const storage::OutboxMessage &message : due) {
    if (loop_.stopping())
      break;
    // A message is its store's row: claiming and marking it wait for no other store's writes.
    bool claimed = db_.write_in_store(message.store_id, [&](storage::Connection &c) {
      return storage::claim_outbox_message(c, message.id);
    });
    if (!claimed)
      continue;
    deliver(message);
    ++posted;
  }
  return posted;
}

// Doubles the wait for each attempt after the first, up to the cap. With the defaults, attempt 1
// waits 2000 ms, attempt 2 4000 ms and attempt 9 512000 ms. Doubling ends once the cap is reached,
// so a large attempt count cannot overflow.
int64_t Sender::retry_at(int attempts) const {
  auto wait = options_.first_retry;
  for (int i = 1; i < attempts && wait < options_.longest_retry; ++i)
    wait *= 2;
  return now_ms() + std::min(wait, options_.longest_retry).count();
}

void Sender::deliver(const storage::OutboxMessage &message) {
  const int attempts = message.attempts + 1;
  std::optional<storage::Store> store;
  {
    auto conn = db_.connection();
    store = storage::find_store(*conn, message.store_id);
  }
  Gateway gateway = store ? gateway_of(*store, secrets_.get()) : Gateway{"", "", "No such store."};
  PostResult result;
  if (gateway.url.empty()) {
    result.error = gateway.refusal;
  } else {
    json body = {{"to", message.recipient}, {"message", message.text}};
    std::string key = "vesk-" + std::to_string(message.store_id) + "-" + std::to_string(message.id);
    result = post_json(gateway.url, gateway.token, key, body.dump(), options_.post);
  }
  db_.write_in_store(message.store_id, [&](storage::Connection &c) {
    if (gateway.url.empty())
      storage::mark_outbox_failed(c, message.id, gateway.refusal);
    else if (result.status >= 200 && result.status < 300)
      storage::mark_outbox_sent(c, message.id, api::clock::now_iso());
    else if (!worth_retrying(result))
      storage::mark_outbox_failed(c, message.id, reason(result, gateway.token));
    else if (attempts >= options_.max_attempts)
      storage::mark_outbox_failed(c, message.id,
                                  "Gave up after " + std::to_string(attempts) + " attempts. " +
                                      reason(result, gateway.token));
    else
      storage::mark_outbox_retry(c, message.id, retry_at(attempts), reason(result, gateway.token));
  });
}

} // namespace vesk::cloud::messaging
