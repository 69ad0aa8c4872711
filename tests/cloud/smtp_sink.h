// A one-connection SMTP server on 127.0.0.1 that accepts a message and keeps the dialogue.
#pragma once

#include <string>
#include <thread>

namespace vesk::cloud::testing {

class SmtpSink {
public:
  SmtpSink();
  ~SmtpSink();
  int port() const { return port_; }
  // Everything the client sent, once the connection ended (waits for it).
  std::string transcript();

private:
  void serve();
  int listener_ = -1;
  int port_ = 0;
  std::string transcript_;
  std::thread thread_;
};

} // namespace vesk::cloud::testing
