#include "scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vesk::relay::testing {
namespace {

int listen_on_loopback(uint16_t &port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
      listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
    throw std::runtime_error("scripted server did not start");
  port = ntohs(address.sin_port);
  return fd;
}

void read_request_head(int connection) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0)
      return;
    head.append(buffer, static_cast<size_t>(n));
  }
}

} // namespace

ScriptedServer::ScriptedServer(std::string reply, bool hold_open)
    : reply_(std::move(reply)), hold_open_(hold_open), listener_(listen_on_loopback(port_)),
      thread_([this] { serve(); }) {}

ScriptedServer::~ScriptedServer() {
  shutdown(listener_, SHUT_RDWR); // wakes the blocked accept()
  thread_.join();
  close(listener_);
  for (int fd : held_)
    close(fd);
}

void ScriptedServer::serve() {
  for (;;) {
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
      return;
    ++accepted_;
    answer(connection);
  }
}

void ScriptedServer::answer(int connection) {
  if (hold_open_) {
    std::lock_guard lock(mutex_);
    held_.push_back(connection);
    return;
  }
  read_request_head(connection);
  send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
  close(connection);
}

uint16_t closed_port() {
  uint16_t port = 0;
  close(listen_on_loopback(port));
  return port;
}

} // namespace vesk::relay::testing
