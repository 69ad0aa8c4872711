#pragma once

#include <string>

namespace vesk::cloud::api::clock {

// Current UTC time as ISO-8601 with milliseconds, e.g. 2026-01-31T09:15:02.125Z.
std::string now_iso();
// Current UTC calendar date, YYYY-MM-DD.
std::string today();
// The UTC date `days` days before today.
std::string days_ago(int days);

} // namespace vesk::cloud::api::clock
