/*
 * Repeats the caller's pass on one thread, with a flag under the mutex that both ends the loop and
 * cuts its wait short.
 */
#include "storage/background_loop.h"

namespace vesk::cloud::storage {

void BackgroundLoop::start(std::chrono::milliseconds wait, std::function<bool()> pass) {
  thread_ = std::thread([this, wait, pass = std::move(pass)] {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      // The pass runs unlocked, so stop() and stopping() can take the mutex meanwhile.
      lock.unlock();
      const bool again = pass();
      lock.lock();
      if (!again)
        wake_.wait_for(lock, wait, [this] { return stopping_; });
    }
  });
}

void BackgroundLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

bool BackgroundLoop::stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

} // namespace vesk::cloud::storage
