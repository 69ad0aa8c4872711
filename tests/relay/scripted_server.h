// A raw TCP server on loopback for the failures an HTTP library would not produce: it reads each
// request's head, writes fixed bytes and closes, or holds every connection open unanswered.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::relay::testing {

class ScriptedServer {
public:
  // `reply` is written after each request head; with `hold_open` nothing is ever written and
  // the connection stays open until the server is destroyed.
  explicit ScriptedServer(std::string reply, bool hold_open = false);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer &) = delete;
  ScriptedServer &operator=(const ScriptedServer &) = delete;

  uint16_t port() const { return port_; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
  int accepted() const { return accepted_; }

private:
  void serve();
  void answer(int connection);

  std::string reply_;
  bool hold_open_;
  uint16_t port_ = 0; // set while listener_ is initialised, so declared before it
  int listener_ = -1;
  std::atomic<int> accepted_ = 0;
  std::mutex mutex_;
  std::vector<int> held_;
  std::thread thread_;
};

// A port on which nothing listens: connecting to it is refused at once.
uint16_t closed_port();

} // namespace vesk::relay::testing
