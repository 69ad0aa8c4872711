/*
 * Accepts connections on one thread and gives each its own thread, which reads a request head,
 * waits, then writes the fixed reply or nothing and closes. The accept count, the released flag
 * and the list of open descriptors are shared under one mutex, and a condition variable announces
 * changes to the count or the flag. Destruction relies on an order: release the waiting threads,
 * stop accepting, join the accept thread, then join the answering ones.
 */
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
  // The port is still zero at bind, so the kernel picks a free one, which getsockname then writes
  // back into address.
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

ScriptedServer::ScriptedServer(std::string reply, std::chrono::milliseconds delay)
    : reply_(std::move(reply)), delay_(delay), listener_(listen_on_loopback(port_)),
      thread_([this] { serve(); }) {}

ScriptedServer::~ScriptedServer() {
  release();
  shutdown(listener_, SHUT_RDWR); // wakes the blocked accept()
  thread_.join();
  // No thread is added once the accept thread has ended, so the vector can be walked without the
  // lock.
  for (std::thread &thread : answering_)
    thread.join();
  close(listener_);
}

int ScriptedServer::accepted() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

bool ScriptedServer::wait_for_accepted(int count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return accepted_ >= count; });
}

void ScriptedServer::release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  for (int connection : open_)
    shutdown(connection, SHUT_RDWR); // also wakes a thread still reading the head
  changed_.notify_all();
}

void ScriptedServer::serve() {
  for (;;) {
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
      return;
    std::lock_guard lock(mutex_);
    ++accepted_;
    open_.push_back(connection);
    answering_.emplace_back([this, connection] { answer(connection); });
    changed_.notify_all();
  }
}

void ScriptedServer::answer(int connection) {
  read_request_head(connection);
  std::unique_lock lock(mutex_);
  const auto released = [this] { return released_; };
  // Adding the maximum duration to the current time would overflow, so this case waits without a
  // deadline.
  if (delay_ == never)
    changed_.wait(lock, released);
  else
    changed_.wait_for(lock, delay_, released);
  if (!released_)
    send(connection, reply_.data(), reply_.size(), MSG_NOSIGNAL);
  // Leaving the list and closing happen under one lock, so release() cannot shut down a descriptor
  // number that is already reused.
  std::erase(open_, connection);
  close(connection);
}

uint16_t closed_port() {
  uint16_t port = 0;
  close(listen_on_loopback(port));
  return port;
}

} // namespace vesk::relay::testing
