// The message outbox: customer messages the service delivers itself (WhatsApp through a store's
// gateway), written in the same transaction as what caused them and sent later by the sender.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

enum class MessageStatus { Pending, Sending, Sent, Failed };

struct OutboxMessage {
  int64_t id = 0;
  int64_t store_id = 0;
  std::string kind;                // "invoice" or "reminder"
  std::optional<int64_t> order_id; // the sale an invoice belongs to
  std::optional<int64_t> customer_id;
  std::string recipient; // the phone's digits
  std::string text;
  MessageStatus status = MessageStatus::Pending;
  int attempts = 0;
  int64_t next_attempt_ms = 0; // milliseconds since the epoch
  std::string last_error;
  std::string created_at, sent_at;
};

// Queues a message; an invoice message of an order already queued is not queued again.
// Answers the new id, or nothing when it was already there.
std::optional<int64_t> insert_outbox_message(Connection &c, const OutboxMessage &message);

// Pending messages due at `now_ms`, oldest first.
std::vector<OutboxMessage> due_outbox_messages(Connection &c, int64_t now_ms, int limit);
// Moves a pending message to sending and counts the attempt; false when another sender took it.
bool claim_outbox_message(Connection &c, int64_t id);
void mark_outbox_sent(Connection &c, int64_t id, const std::string &sent_at);
void mark_outbox_retry(Connection &c, int64_t id, int64_t next_attempt_ms,
                       const std::string &error);
void mark_outbox_failed(Connection &c, int64_t id, const std::string &error);
// Messages left in sending by a sender that stopped mid-way are due again.
void release_unfinished_outbox(Connection &c, int64_t now_ms);

// The store's latest messages, newest first.
std::vector<OutboxMessage> store_outbox_messages(Connection &c, int64_t store, int limit);

const char *status_name(MessageStatus status);

} // namespace vesk::cloud::storage
