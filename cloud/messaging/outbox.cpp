/*
 * Turns an order or customer record into an outbox row, written on the caller's connection;
 * nothing is posted here. Both public functions fill in the kind, ids and recipient, then hand
 * over to one shared helper that checks the store, composes the text and inserts. The sender later
 * picks up the rows that are due.
 */
#include "messaging/outbox.h"

#include <chrono>
#include <functional>
#include <string>

#include "api/clock.h"
#include "api/messages.h"
#include "storage/outbox.h"

namespace vesk::cloud::messaging {

using json = nlohmann::json;

namespace {

// Keeps ASCII digits only, so "+1 (555) 010-2000" becomes "15550102000". A missing or non-string
// field gives an empty string, which queue() takes as no recipient.
std::string digits_of(const json &record, const char *key) {
  std::string digits;
  if (record.is_object() && record.contains(key) && record[key].is_string())
    for (char c : record[key].get<std::string>())
      if (c >= '0' && c <= '9')
        digits += c;
  return digits;
}

std::optional<int64_t> id_of(const json &record) {
  if (record.is_object() && record.contains("id") && record["id"].is_number_integer())
    return record["id"].get<int64_t>();
  return std::nullopt;
}

// Queues the message when the store sends by its gateway and there is a recipient; its text is
// composed only then (most stores send nothing, and a sale's message is composed in its write).
bool queue(storage::Connection &c, const json &store, storage::OutboxMessage message,
           const std::function<std::string()> &compose) {
  // This check also guarantees that the store is a JSON object, which store.value() below needs:
  // it throws on other types.
  if (!sends_by_gateway(store) || message.recipient.empty())
    return false;
  message.text = compose();
  message.store_id = store.value("id", int64_t{0});
  // Due from this moment, in the same epoch milliseconds the sender compares against, so its next
  // round can take it.
  message.next_attempt_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  message.created_at = api::clock::now_iso();
  // An insert that yields no value is reported as not queued.
  return storage::insert_outbox_message(c, message).has_value();
}

} // namespace

bool sends_by_gateway(const json &store) {
  return store.is_object() && store.value("whatsapp_enabled", false) == true &&
         store.value("whatsapp_provider", "") == "cloud_api" &&
         !store.value("whatsapp_api_url", "").empty();
}

bool queue_invoice(storage::Connection &c, const json &store, const json &order) {
  storage::OutboxMessage message;
  message.kind = "invoice";
  message.order_id = id_of(order);
  if (order.is_object() && order.contains("customer_id") && order["customer_id"].is_number())
    message.customer_id = order["customer_id"].get<int64_t>();
  message.recipient = digits_of(order, "customer_phone");
  // Capturing by reference holds because queue() runs the lambda before it returns.
  return queue(c, store, std::move(message),
               [&] { return api::messages::invoice_message(store, order); });
}

bool queue_reminder(storage::Connection &c, const json &store, const json &customer) {
  storage::OutboxMessage message;
  message.kind = "reminder";
  message.customer_id = id_of(customer);
  message.recipient = digits_of(customer, "phone");
  return queue(c, store, std::move(message),
               [&] { return api::messages::reminder_message(store, customer); });
}

} // namespace vesk::cloud::messaging
