/*
 * Turns causes into fixed phrases and writes a line when the cause differs from the last one
 * recorded. record compares, stores and writes under one lock, so workers failing in turn for the
 * same reason produce one line. The address takes no part in that comparison.
 */
#include "offline_log.h"

#include <string>

#include "cloud_url.h"

namespace vesk::relay {

std::string_view describe(OfflineCause cause) {
  switch (cause) {
  case OfflineCause::none:
    return "answered";
  case OfflineCause::no_cloud_address:
    return "no usable cloud API address";
  case OfflineCause::request_not_sendable:
    return "request cannot be sent as it stands";
  case OfflineCause::name_not_resolved:
    return "name not resolved";
  case OfflineCause::connection_refused:
    return "connection refused";
  case OfflineCause::cannot_connect:
    return "cannot connect";
  case OfflineCause::certificate_not_trusted:
    return "certificate not trusted";
  case OfflineCause::ca_file_unusable:
    return "CA file cannot be used";
  case OfflineCause::tls_failed:
    return "secure connection failed";
  case OfflineCause::time_limit:
    return "time limit";
  case OfflineCause::no_http_answer:
    return "connection closed without an answer";
  case OfflineCause::answer_too_large:
    return "answer too large";
  }
  return "unknown";
}

void OfflineLog::record(OfflineCause cause, std::string_view url) {
  std::lock_guard lock(mutex_);
  if (cause == last_)
    return;
  // Stored for none as well, which arms the log again: time_limit, time_limit, none, time_limit
  // writes two lines.
  last_ = cause;
  if (cause == OfflineCause::none)
    return;
  std::string line = "Relay answers offline: " + std::string(describe(cause));
  // An address that does not parse is left out and the cause stands alone.
  if (auto origin = url_origin(url))
    line += " (" + *origin + ")";
  out_ << line + "\n" << std::flush;
}

} // namespace vesk::relay
