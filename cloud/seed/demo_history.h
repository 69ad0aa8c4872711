// Sales for the demo store: the week it opens with, and optionally a year of trading at the size
// a busy shop reaches (many customers and many orders), so the register, the customer book and
// the cash drawer can be tried at scale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::seed {

struct DemoHistory {
  int orders = 0;    // orders spread over the past year, older than the demo week's
  int customers = 0; // customers besides the demo ones
};

struct DemoProduct {
  int64_t id;
  std::string name;
  int64_t price; // minor units
  double tax;
};

struct DemoBuyer {
  int64_t id;
  std::string name, phone;
};

// One sale of `quantity` of a product, paid by `method` ("Due" is on credit, wholly owed).
struct DemoSale {
  const DemoProduct *product;
  int quantity;
  std::string method, inv_id, date, time; // date YYYY-MM-DD, time HH:MM
  std::optional<DemoBuyer> buyer;         // a walk-in customer when empty
};

// Writes the order with what it changes: the buyer's due and spend, and for a cash sale a drawer
// entry; `balance` is the drawer, moved by the cash sale. Inside the caller's transaction.
void write_demo_sale(storage::Connection &c, int64_t store, int64_t owner, const DemoSale &sale,
                     int64_t &balance);

// Writes the customers and orders of the history inside the caller's transaction, moving the
// drawer `balance` by the cash sales.
void write_demo_history(storage::Connection &c, int64_t store, int64_t owner,
                        const std::vector<DemoProduct> &products, const DemoHistory &history,
                        int64_t &balance);

} // namespace vesk::cloud::seed
