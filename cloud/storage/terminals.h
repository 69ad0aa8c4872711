// Terminal codes: each device of a store gets a short code once, used in its invoice numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct Terminal {
  std::string device_id;
  int64_t seq = 0; // the store's running number of the terminal, from 1
  std::string code;
};

std::optional<Terminal> find_terminal(Connection &c, int64_t store, const std::string &device_id);
// The highest running number given in the store so far (0 when none).
int64_t last_terminal_seq(Connection &c, int64_t store);
void insert_terminal(Connection &c, int64_t store, const Terminal &terminal,
                     const std::string &now);

} // namespace vesk::cloud::storage
