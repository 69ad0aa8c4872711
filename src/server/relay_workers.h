// The server workers: a fixed set of threads taking relayed requests from one queue, so a slow
// cloud occupies these threads and never the connection threads that answer from memory.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::server {

class RelayWorkers {
public:
  explicit RelayWorkers(int count);
  // Runs every job still queued, then joins the threads.
  ~RelayWorkers();
  RelayWorkers(const RelayWorkers &) = delete;
  RelayWorkers &operator=(const RelayWorkers &) = delete;

  // False once shutting down: the caller must then answer the request itself.
  bool post(std::function<void()> job);

private:
  void run();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

} // namespace vesk::server
