#include "kept_connection_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "scripted_server.h"

namespace vesk::relay::testing {
namespace {

constexpr std::string_view kAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";

std::size_t content_length(std::string head) {
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto at = head.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
}

// Reads one request, head and body, from `pending` and the socket; nullopt when the client
// closed the connection first. Bytes of a following request stay in `pending`.
std::optional<KeptConnectionServer::Request> read_request(int connection, std::string &pending) {
  auto fill = [&] {
    char buffer[4096];
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n > 0)
      pending.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
  };
  std::size_t head_end;
  while ((head_end = pending.find("\r\n\r\n")) == std::string::npos)
    if (!fill())
      return std::nullopt;
  const std::string head = pending.substr(0, head_end + 2);
  const std::size_t length = content_length(head);
  while (pending.size() < head_end + 4 + length)
    if (!fill())
      return std::nullopt;
  KeptConnectionServer::Request request{0, head.substr(0, head.find(' ')),
                                        pending.substr(head_end + 4, length)};
  pending.erase(0, head_end + 4 + length);
  return request;
}

} // namespace

KeptConnectionServer::KeptConnectionServer(std::vector<Script> scripts)
    : scripts_(std::move(scripts)), listener_(listen_on_loopback(port_)),
      thread_([this] { serve(); }) {}

KeptConnectionServer::~KeptConnectionServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int connection : open_)
      shutdown(connection, SHUT_RDWR);
  }
  shutdown(listener_, SHUT_RDWR); // wakes the blocked accept()
  thread_.join();
  for (std::thread &thread : serving_)
    thread.join();
  close(listener_);
}

int KeptConnectionServer::connections() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(serving_.size());
}

std::vector<KeptConnectionServer::Request> KeptConnectionServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void KeptConnectionServer::serve() {
  for (;;) {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
      return;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      close(connection);
      return;
    }
    open_.push_back(connection);
    const int index = static_cast<int>(serving_.size());
    serving_.emplace_back([this, connection, index] { follow(connection, index); });
  }
}

void KeptConnectionServer::follow(int connection, int index) {
  const Script &script = scripts_[std::min<std::size_t>(index, scripts_.size() - 1)];
  std::string pending;
  for (Step step : script) {
    auto request = read_request(connection, pending);
    if (!request)
      break;
    request->connection = index;
    {
      std::lock_guard lock(mutex_);
      received_.push_back(*request);
    }
    if (step == Step::hang_up)
      break;
    // The answer to HEAD announces the body without sending it.
    const auto answer = request->method == "HEAD" ? kAnswer.substr(0, kAnswer.size() - 2) : kAnswer;
    ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
  }
  std::lock_guard lock(mutex_);
  std::erase(open_, connection);
  close(connection);
}

} // namespace vesk::relay::testing
