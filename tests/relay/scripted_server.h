// A raw TCP server on loopback for the failures an HTTP library would not produce: it reads each
// request's head, waits, writes fixed bytes and closes; or holds the connection unanswered until
// the test releases it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::relay::testing {

class ScriptedServer {
public:
  static constexpr std::chrono::milliseconds never = std::chrono::milliseconds::max();

  // `reply` is written `delay` after each request head arrived; with `never` nothing is written.
  explicit ScriptedServer(std::string reply, std::chrono::milliseconds delay = {});
  // Releases every connection, then stops.
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer &) = delete;
  ScriptedServer &operator=(const ScriptedServer &) = delete;

  uint16_t port() const { return port_; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
  int accepted() const;
  // Waits until `count` connections were accepted; false when `timeout` passed first.
  bool wait_for_accepted(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Closes every connection that is still waiting, and each one still to come, without an answer.
  void release();

private:
  void serve();
  void answer(int connection);

  std::string reply_;
  std::chrono::milliseconds delay_;
  uint16_t port_ = 0; // set while listener_ is initialised, so declared before it
  int listener_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int accepted_ = 0;
  bool released_ = false;
  std::vector<int> open_; // connections not yet closed
  std::vector<std::thread> answering_;
  std::thread thread_;
};

// A port on which nothing listens: connecting to it is refused at once.
uint16_t closed_port();

} // namespace vesk::relay::testing
