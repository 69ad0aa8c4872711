// A year of trading for the demo store, at the size a busy shop reaches: many customers and
// many orders, so the register, the customer book and the cash drawer can be tried at scale.
#pragma once

#include <cstdint>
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

// Writes the customers and orders, with the dues, spend and cash entries they make, inside the
// caller's transaction. Cash sales move the drawer; answers the drawer balance after them.
int64_t write_demo_history(storage::Connection &c, int64_t store, int64_t owner,
                           const std::vector<DemoProduct> &products, const DemoHistory &history,
                           int64_t balance);

} // namespace vesk::cloud::seed
