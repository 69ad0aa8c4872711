// A raw HTTP/1.1 server on loopback that keeps connections open between requests and breaks them
// on cue, for how the relay treats a kept connection that went bad. Each connection follows a
// script, one step per request; when its script ends the server closes the connection. The n-th
// connection follows the n-th script, and every later one the last script.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk::relay::testing {

class KeptConnectionServer {
public:
  enum class Step {
    answer,  // 200 with a two-byte JSON body, the connection kept open
    hang_up, // the whole request is read, then the connection closed without an answer
  };
  using Script = std::vector<Step>;

  struct Request {
    int connection; // 0 for the first connection accepted
    std::string method;
    std::string body;
  };

  explicit KeptConnectionServer(std::vector<Script> scripts);
  // Closes every connection, then stops.
  ~KeptConnectionServer();
  KeptConnectionServer(const KeptConnectionServer &) = delete;
  KeptConnectionServer &operator=(const KeptConnectionServer &) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
  int connections() const;
  std::vector<Request> received() const;

private:
  void serve();
  void follow(int connection, int index);

  std::vector<Script> scripts_;
  uint16_t port_ = 0; // set while listener_ is initialised, so declared before it
  int listener_ = -1;
  mutable std::mutex mutex_;
  bool stopping_ = false;
  std::vector<int> open_;
  std::vector<Request> received_;
  std::vector<std::thread> serving_;
  std::thread thread_;
};

} // namespace vesk::relay::testing
