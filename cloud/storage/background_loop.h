// A thread of its own that makes passes over the database: one pass, then a wait, until stopped.
// A pass that leaves more to do asks for the next one at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vesk::cloud::storage {

class BackgroundLoop {
public:
  BackgroundLoop() = default;
  ~BackgroundLoop() { stop(); }
  BackgroundLoop(const BackgroundLoop &) = delete;

  // Runs `pass` on the loop's thread; it answers true when the next pass should start at once,
  // false to wait `wait` (or less, when the loop is stopped meanwhile).
  void start(std::chrono::milliseconds wait, std::function<bool()> pass);
  // Lets the pass in progress finish, if any, and ends the thread.
  void stop();
  // True once stop() was called: a long pass checks it between its steps.
  bool stopping();

private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

} // namespace vesk::cloud::storage
