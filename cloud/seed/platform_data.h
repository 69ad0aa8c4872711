// Platform-wide data for the console: a few more stores with staff, payouts, expenses and audit
// entries for the demo, and a platform of many stores and orders for benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include "api/call.h"
#include "storage/engine.h"

namespace vesk::cloud::seed {

// Adds the demo platform once (nothing when its first store already exists).
void ensure_demo_platform(storage::Database &db, const api::Settings &settings, std::ostream &log);

struct PlatformSize {
  int stores = 0;
  int64_t orders = 0; // in all, spread evenly over the stores
  // Whole stores go into one transaction until it holds about this many orders: big enough that
  // commits cost little, small enough that its pages mostly stay in the engine's page cache.
  int64_t orders_per_batch = 20'000;
};

// Adds the stores with their orders. `stop` is asked before each transaction and every thousand
// orders inside one; a stop undoes the transaction in progress, so a stopped run leaves only
// complete stores, and the next run with the same size carries on after the last one. Their users
// get one random password that is never shown: they exist to be listed, not to sign in. Answers
// false when `stop` ended the run before every store was written.
bool ensure_platform(storage::Database &db, const api::Settings &settings, const PlatformSize &size,
                     std::ostream &log, const std::function<bool()> &stop);

} // namespace vesk::cloud::seed
