// Putting customer messages in the outbox, inside the transaction of what they tell about: a sale
// made with a customer phone, or a due reminder asked for. Only stores that have WhatsApp on with
// their own gateway (`cloud_api`) get messages queued; the others share chat links instead.
#pragma once

#include <nlohmann/json.hpp>

#include "storage/engine.h"

namespace vesk::cloud::messaging {

// Whether the store (its record as answers carry it) sends WhatsApp messages through its gateway.
bool sends_by_gateway(const nlohmann::json &store);

// Queues the invoice message of a newly stored order (as answers carry it); nothing when the
// store does not send by gateway or the order has no phone digits. Answers whether it queued.
bool queue_invoice(storage::Connection &c, const nlohmann::json &store,
                   const nlohmann::json &order);
// Queues a due reminder to the customer; as queue_invoice otherwise.
bool queue_reminder(storage::Connection &c, const nlohmann::json &store,
                    const nlohmann::json &customer);

} // namespace vesk::cloud::messaging
