/*
 * Runs posted jobs on a fixed set of threads: post() appends under the mutex, and run() takes jobs
 * from the front and calls them with the mutex released.
 */
#include "relay_workers.h"

namespace vesk::server {

RelayWorkers::RelayWorkers(int count) {
  for (int i = 0; i < count; ++i)
    threads_.emplace_back([this] { run(); });
}

RelayWorkers::~RelayWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread &thread : threads_)
    thread.join();
}

bool RelayWorkers::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_)
      return false;
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void RelayWorkers::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Woken with nothing queued means stopping_ is set; jobs still queued are run first.
      if (queue_.empty())
        return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

} // namespace vesk::server
