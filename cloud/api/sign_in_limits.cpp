#include "api/sign_in_limits.h"

namespace vesk::cloud::api {

std::optional<int64_t> SignInLimits::blocked(const std::string &key, int max_failures,
                                             int64_t now) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(key);
  if (it == windows_.end() || it->second.ends <= now || it->second.failures < max_failures)
    return std::nullopt;
  return it->second.ends - now;
}

void SignInLimits::failed(const std::string &key, int64_t window_seconds, int64_t now) {
  std::lock_guard lock(mutex_);
  if (windows_.size() >= kMaxKeys && !windows_.count(key)) {
    // Full: windows that have ended go first; if none has, the table starts over rather than
    // growing without bound.
    std::erase_if(windows_, [now](const auto &entry) { return entry.second.ends <= now; });
    if (windows_.size() >= kMaxKeys)
      windows_.clear();
  }
  Window &w = windows_[key];
  if (w.ends <= now)
    w = Window{now + window_seconds, 0};
  ++w.failures;
}

void SignInLimits::forget(const std::string &key) {
  std::lock_guard lock(mutex_);
  windows_.erase(key);
}

} // namespace vesk::cloud::api
