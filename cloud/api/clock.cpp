/*
 * Turns instants into text in two ways: timestamps are in UTC, while calendar dates follow the
 * local time zone. The two can name different days: five hours ahead of UTC, 20:30Z on 31 January
 * is already 1 February for today(). The _r conversions fill a caller's own struct, so threads do
 * not share a result buffer.
 */
#include "api/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vesk::cloud::api::clock {

namespace {

std::string format_date(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

} // namespace

std::string now_iso() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

std::string today() { return format_date(std::time(nullptr)); }

std::string date_at(int64_t seconds) { return format_date(static_cast<std::time_t>(seconds)); }

std::string days_ago(int days) { return format_date(std::time(nullptr) - days * 86400L); }

std::string iso_at(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", &tm);
  return buf;
}

bool valid_date(const std::string &text) {
  std::tm tm{};
  const char *end = strptime(text.c_str(), "%Y-%m-%d", &tm);
  // The length is checked because strptime also takes short fields such as 2026-1-5, and the end
  // pointer because it stops quietly before trailing text.
  if (text.size() != 10 || !end || *end != '\0')
    return false;
  // Normalising moves an impossible day (2026-02-30) to another date.
  std::tm normal = tm;
  normal.tm_isdst = 0;
  // timegm works in UTC, so no daylight saving change can shift the day. 2026-02-30 comes back as
  // 2 March, and the differing month rejects it.
  std::time_t t = timegm(&normal);
  std::tm back{};
  gmtime_r(&t, &back);
  return back.tm_year == tm.tm_year && back.tm_mon == tm.tm_mon && back.tm_mday == tm.tm_mday;
}

} // namespace vesk::cloud::api::clock
