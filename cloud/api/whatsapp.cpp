// WhatsApp messages the service sends itself: a due reminder asked for by a page, and the list of
// the store's queued, sent and failed messages with their reasons.
#include "api/customers.h"
#include "api/families.h"
#include "api/messages.h"
#include "api/records.h"
#include "messaging/outbox.h"
#include "storage/outbox.h"

namespace vesk::cloud::api {

namespace {

constexpr int kListedMessages = 100;

// With the store's own gateway the reminder is queued and sent in the background; otherwise the
// answer carries the chat link to open, as the reminder's GET does.
http::Response send_reminder(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Customer");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    json customer = load_customer(c, call.store_id(), *id);
    if (customer.is_null())
      return not_found("Customer");
    json store = store_record(c, call.store_id());
    std::string text = messages::reminder_message(store, customer);
    if (!messaging::sends_by_gateway(store))
      return ok({{"message", text},
                 {"queued", false},
                 {"whatsapp_url",
                  messages::chat_link(call.settings.whatsapp_chat_url, customer["phone"], text)}});
    if (!messaging::queue_reminder(c, store, customer)) {
      Errors errors;
      errors.add("phone", "The customer has no phone number to send the reminder to.");
      return invalid(errors);
    }
    return ok({{"message", text}, {"queued", true}, {"whatsapp_url", ""}});
  });
}

http::Response list_messages(Call &call) {
  auto conn = call.db.connection();
  json list = json::array();
  for (const storage::OutboxMessage &m :
       storage::store_outbox_messages(*conn, call.store_id(), kListedMessages))
    list.push_back({{"id", m.id},
                    {"kind", m.kind},
                    {"order_id", m.order_id ? json(*m.order_id) : json(nullptr)},
                    {"customer_id", m.customer_id ? json(*m.customer_id) : json(nullptr)},
                    {"to", m.recipient},
                    {"message", m.text},
                    {"status", storage::status_name(m.status)},
                    {"attempts", m.attempts},
                    {"last_error", m.last_error},
                    {"created_at", m.created_at},
                    {"sent_at", m.sent_at.empty() ? json(nullptr) : json(m.sent_at)}});
  return ok({{"messages", std::move(list)}});
}

} // namespace

void add_whatsapp_routes(RouteTable &routes) {
  routes.add("POST", "/v1/vendor/customers/:id/whatsapp-reminder",
             {Access::StoreUser, send_reminder});
  routes.add("GET", "/v1/vendor/settings/whatsapp/messages", {Access::StoreAdmin, list_messages});
}

} // namespace vesk::cloud::api
