// Failed sign-in attempts counted per key (an address, an account, a store) in fixed windows; a
// key that reached its limit is refused until its window ends. Kept in memory and bounded.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vesk::cloud::api {

class SignInLimits {
public:
  // Seconds still to wait before the key may try again, when it is blocked now.
  std::optional<int64_t> blocked(const std::string &key, int max_failures, int64_t now) const;
  void failed(const std::string &key, int64_t window_seconds, int64_t now);
  void forget(const std::string &key);

private:
  struct Window {
    int64_t ends = 0;
    int failures = 0;
  };
  static constexpr size_t kMaxKeys = 100'000;

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

} // namespace vesk::cloud::api
