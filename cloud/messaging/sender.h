// Delivers the outbox in the background: one thread takes the messages that are due, posts each to
// its store's gateway, and records the outcome. An unanswered post, a 5xx, 408 or 429 is tried
// again later, each wait twice the one before; any other refusal fails the message with the
// gateway's reason at once. A message is claimed before it is posted, so two senders never post it
// twice; one left mid-post by a stopped service is posted again after a restart, with the same
// idempotency key.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "messaging/gateway_post.h"
#include "security/secret_box.h"
#include "storage/background_loop.h"
#include "storage/engine.h"
#include "storage/outbox.h"

namespace vesk::cloud::messaging {

struct SenderOptions {
  std::chrono::milliseconds poll{500};         // how often the outbox is looked at
  std::chrono::milliseconds first_retry{2000}; // the wait after the first failed attempt
  std::chrono::milliseconds longest_retry{600000};
  int max_attempts = 10; // then the message fails with the last reason
  PostLimits post;
};

class Sender {
public:
  Sender(storage::Database &db, std::shared_ptr<const security::SecretBox> secrets,
         SenderOptions options = {});
  ~Sender();
  Sender(const Sender &) = delete;

  void start();
  // Finishes the post in progress, if any, and stops.
  void stop();
  // Posts every message due now, one after another; answers how many were posted.
  int send_due();

private:
  void deliver(const storage::OutboxMessage &message);
  int64_t retry_at(int attempts) const;

  storage::Database &db_;
  std::shared_ptr<const security::SecretBox> secrets_;
  SenderOptions options_;
  storage::BackgroundLoop loop_;
};

} // namespace vesk::cloud::messaging
