/*
 * Keeps queued messages in `message_outbox`, where the `status` column drives each one's life. A
 * message is inserted as pending, listed once due, claimed into sending, then marked sent, failed,
 * or pending again with a later time. Listing claims nothing, so a sender must claim each message
 * and send only if that succeeds.
 */
#include "storage/outbox.h"

#include <array>

namespace vesk::cloud::storage {

namespace {

// Indexed by the value of MessageStatus, so both must keep the same order: "sent" is at 2, which
// is MessageStatus::Sent.
constexpr std::array<const char *, 4> kStatusNames{"pending", "sending", "sent", "failed"};

MessageStatus status_of(std::string_view name) {
  for (size_t i = 0; i < kStatusNames.size(); ++i)
    if (name == kStatusNames[i])
      return static_cast<MessageStatus>(i);
  // A name not in the table reads as Failed.
  return MessageStatus::Failed;
}

constexpr const char *kColumns =
    "SELECT id, store_id, kind, order_id, customer_id, recipient, text, status, attempts, "
    "next_attempt_ms, last_error, created_at, sent_at FROM message_outbox ";

std::vector<OutboxMessage> read_all(Rows rows) {
  std::vector<OutboxMessage> out;
  while (rows.next()) {
    OutboxMessage m;
    m.id = rows.integer("id");
    m.store_id = rows.integer("store_id");
    m.kind = rows.text("kind");
    m.order_id = rows.optional_integer("order_id");
    m.customer_id = rows.optional_integer("customer_id");
    m.recipient = rows.text("recipient");
    m.text = rows.text("text");
    m.status = status_of(rows.text_view("status"));
    m.attempts = static_cast<int>(rows.integer("attempts"));
    m.next_attempt_ms = rows.integer("next_attempt_ms");
    m.last_error = rows.text("last_error");
    m.created_at = rows.text("created_at");
    // The insert leaves `sent_at` out, so it is NULL until the message is marked sent and reads as
    // empty text here.
    m.sent_at = rows.optional_text("sent_at").value_or("");
    out.push_back(std::move(m));
  }
  return out;
}

} // namespace

const char *status_name(MessageStatus status) { return kStatusNames[static_cast<size_t>(status)]; }

std::optional<int64_t> insert_outbox_message(Connection &c, const OutboxMessage &m) {
  // One message per order and kind, whatever its status: even a failed one blocks another.
  // Messages without an order skip this check and are always inserted.
  if (m.order_id) {
    auto row = c.query("SELECT id FROM message_outbox WHERE order_id = ? AND kind = ?",
                       {m.order_id, m.kind});
    if (row.next())
      return std::nullopt;
  }
  // Status, attempts and last error are fixed in the SQL; whatever the caller set in those fields
  // is ignored.
  return c.insert("INSERT INTO message_outbox (store_id, kind, order_id, customer_id, recipient, "
                  "text, status, attempts, next_attempt_ms, last_error, created_at) "
                  "VALUES (?, ?, ?, ?, ?, ?, 'pending', 0, ?, '', ?)",
                  {m.store_id, m.kind, m.order_id, m.customer_id, m.recipient, m.text,
                   m.next_attempt_ms, m.created_at});
}

std::vector<OutboxMessage> due_outbox_messages(Connection &c, int64_t now_ms, int limit) {
  return read_all(c.query(std::string(kColumns) +
                              "WHERE status = 'pending' AND next_attempt_ms <= ? "
                              "ORDER BY next_attempt_ms, id LIMIT ?",
                          {now_ms, limit}));
}

bool claim_outbox_message(Connection &c, int64_t id) {
  // The status test and the change are one statement, so of two senders only one changes the row
  // and gets true. Counting the attempt here, before sending, keeps it counted if the sender stops
  // mid-way.
  return c.run("UPDATE message_outbox SET status = 'sending', attempts = attempts + 1 "
               "WHERE id = ? AND status = 'pending'",
               {id}) == 1;
}

void mark_outbox_sent(Connection &c, int64_t id, const std::string &sent_at) {
  c.run("UPDATE message_outbox SET status = 'sent', sent_at = ?, last_error = '' WHERE id = ?",
        {sent_at, id});
}

void mark_outbox_retry(Connection &c, int64_t id, int64_t next_attempt_ms,
                       const std::string &error) {
  // Attempts stay as the claim left them, so a message retried twice stands at 3 after its third
  // claim.
  c.run("UPDATE message_outbox SET status = 'pending', next_attempt_ms = ?, last_error = ? "
        "WHERE id = ?",
        {next_attempt_ms, error, id});
}

void mark_outbox_failed(Connection &c, int64_t id, const std::string &error) {
  c.run("UPDATE message_outbox SET status = 'failed', last_error = ? WHERE id = ?", {error, id});
}

void release_unfinished_outbox(Connection &c, int64_t now_ms) {
  // Takes every row in sending, including one a running sender still holds, so call it before
  // sending begins.
  c.run("UPDATE message_outbox SET status = 'pending', next_attempt_ms = ? "
        "WHERE status = 'sending'",
        {now_ms});
}

std::vector<OutboxMessage> store_outbox_messages(Connection &c, int64_t store, int limit) {
  return read_all(c.query(std::string(kColumns) + "WHERE store_id = ? ORDER BY id DESC LIMIT ?",
                          {store, limit}));
}

} // namespace vesk::cloud::storage
