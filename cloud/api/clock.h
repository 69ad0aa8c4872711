#pragma once

#include <cstdint>
#include <string>

namespace vesk::cloud::api::clock {

// Current UTC time as ISO-8601 with milliseconds, e.g. 2026-01-31T09:15:02.125Z.
std::string now_iso();
// Current calendar date in the service's time zone (the TZ environment variable, else the
// system's), YYYY-MM-DD: the day a shop's sales belong to, as its terminals date them.
std::string today();
// The calendar date of an instant (seconds since the epoch) in the same time zone.
std::string date_at(int64_t seconds);
// The date `days` days before today, in the same time zone.
std::string days_ago(int days);
// The UTC time `seconds` after the epoch as ISO-8601, e.g. 2026-01-31T09:15:02.000Z.
std::string iso_at(int64_t seconds);
// A real calendar date written YYYY-MM-DD.
bool valid_date(const std::string &text);

} // namespace vesk::cloud::api::clock
