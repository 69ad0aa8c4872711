// Why a relay call ended in the offline answer, and the log that names that cause on the standard
// error stream, so an untrusted certificate or a wrong address is told apart from a missing
// network.
#pragma once

#include <mutex>
#include <ostream>
#include <string_view>

namespace vesk::relay {

enum class OfflineCause {
  none, // the cloud answered (or the call never needed it)
  no_cloud_address,
  request_not_sendable,
  name_not_resolved,
  connection_refused,
  cannot_connect,
  certificate_not_trusted,
  ca_file_unusable,
  tls_failed,
  time_limit,
  no_http_answer,
  answer_too_large,
};

std::string_view describe(OfflineCause cause);

// Writes one line per change of cause: a cloud that stays unreachable for an hour is named once,
// and again after it answered in between. Shared by every worker thread.
class OfflineLog {
public:
  explicit OfflineLog(std::ostream &out) : out_(out) {}

  // `url` is the address that failed; only its scheme, host and port are written, never its
  // credentials, path or query.
  void record(OfflineCause cause, std::string_view url);

private:
  std::mutex mutex_;
  std::ostream &out_;
  OfflineCause last_ = OfflineCause::none;
};

} // namespace vesk::relay
