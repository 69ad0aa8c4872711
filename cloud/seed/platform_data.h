// Platform-wide data for the console: a few more stores with staff, payouts, expenses and audit
// entries for the demo, and a platform of many stores and orders for benchmarks.
#pragma once

#include <cstdint>
#include <ostream>

#include "api/call.h"
#include "storage/engine.h"

namespace vesk::cloud::seed {

// Adds the demo platform once (nothing when its first store already exists).
void ensure_demo_platform(storage::Database &db, const api::Settings &settings, std::ostream &log);

// Adds `stores` stores holding `orders` orders in all, once (nothing when the first of them
// already exists). Their users get one random password that is never shown: they exist to be
// listed, not to sign in.
void ensure_platform(storage::Database &db, const api::Settings &settings, int stores,
                     int64_t orders, std::ostream &log);

} // namespace vesk::cloud::seed
