#pragma once

#include <cstdint>
#include <string>

namespace vesk::cloud::api::clock {

// Current UTC time as ISO-8601 with milliseconds, e.g. 2026-01-31T09:15:02.125Z.
std::string now_iso();
// Current UTC calendar date, YYYY-MM-DD.
std::string today();
// The UTC date `days` days before today.
std::string days_ago(int days);
// The UTC time `seconds` after the epoch as ISO-8601, e.g. 2026-01-31T09:15:02.000Z, and its date.
std::string iso_at(int64_t seconds);
std::string date_at(int64_t seconds);
// A real calendar date written YYYY-MM-DD.
bool valid_date(const std::string &text);

} // namespace vesk::cloud::api::clock
