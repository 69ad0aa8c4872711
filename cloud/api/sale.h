// One sale as a terminal sends it, checked, and applied to the store exactly once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "api/call.h"
#include "storage/engine.h"
#include "storage/orders.h"

namespace vesk::cloud::api::sale {

struct Sale {
  std::string invoice; // the terminal's invoice number (inv_id, else offline_id, else id)
  std::string offline_id;
  nlohmann::json items;
  std::string items_text; // `items` as stored, written out once the sale is checked
  int64_t bill_amount = 0, discount = 0, amount = 0, paid = 0, due = 0; // minor units
  std::string payment_method;
  nlohmann::json customer_id; // as sent: a cloud id, a device-made "local_..." id, or null
  std::string customer_name;
  std::optional<std::string> customer_phone;
  std::string date, time, created_at;
};

// Checks a sale body; the errors by field when it is not a sale we can keep.
std::variant<Sale, Errors> read(const nlohmann::json &body);

struct Applied {
  storage::Order order;   // as written, or as stored before for a duplicate
  bool duplicate = false; // the same sale was stored before; nothing was applied again
  // A new order's id, known once its write has ended (the insert runs with the statements after
  // it): read it with id().
  std::shared_ptr<const int64_t> new_id;
  int64_t id() const { return new_id ? *new_id : order.id; }
};

// True when no order of the store is stored under the sale's number or was sent with it: read
// outside any write, for apply_in_store.
bool number_seen_free(storage::Connection &c, int64_t store, const Sale &sale);

// Stores the sale and applies it to stock, the customer's due and the cash drawer, in a write of
// its store (a unit of the write, inside one). A sale already stored (same invoice number,
// amount, date and time) is answered with its stored order. A different sale whose invoice number
// is taken is stored under the number with a suffix ("-2", "-3", ...), found in constant work.
// A sale naming another store's customer is refused with errors. A new sale with a customer
// phone queues its receipt message when the store sends WhatsApp through its gateway.
//
// When the number was seen free before the write (number_seen_free), the write looks nothing up
// under it and stores the sale under the number as sent, so a round of sales waits for no answer
// of the database before its commit. That is safe because the store keeps one order per number:
// when an order took the number since, the sale's insert fails, and the write runs again, looking
// the number up. The one case the insert cannot catch needs, between the look-up and the write
// (well under a millisecond), an order stored under a suffix of the number and then the order
// holding the number deleted from the console.
std::variant<Applied, Errors> apply_in_store(storage::Database &db, int64_t store, int64_t user,
                                             const Sale &sale, bool number_seen_free);

nlohmann::json order_json(const storage::Order &order);
// The same with its items already read (the order's `items` text is not read again).
nlohmann::json order_json(const storage::Order &order, nlohmann::json items);
// The order the sale's answer shows. Made after the write, outside the round every sale shares:
// a new sale's items are the sale's own, a duplicate's are read from what was stored.
nlohmann::json order_json(const Applied &applied, const Sale &sale);

} // namespace vesk::cloud::api::sale
