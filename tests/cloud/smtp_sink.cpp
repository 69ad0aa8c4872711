/*
 * Plays the server side of one SMTP dialogue on its own thread and records each line the client
 * sends. The constructor has the socket listening and the port known before the thread starts, so
 * a client can connect at once. Only that thread writes the transcript, and readers join it first,
 * so the text needs no lock. Timeouts on accepting and reading keep a silent client from hanging a
 * test forever.
 */
#include "smtp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

namespace vesk::cloud::testing {

namespace {

void say(int fd, const std::string &line) {
  std::string out = line + "\r\n";
  // MSG_NOSIGNAL keeps a client that has already hung up from killing the test process with
  // SIGPIPE.
  ssize_t sent = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
  (void)sent;
}

// One line from the client, without its end; false when the connection ended or stalled.
bool read_line(int fd, std::string &buffer, std::string &line) {
  for (;;) {
    if (auto end = buffer.find("\r\n"); end != std::string::npos) {
      line = buffer.substr(0, end);
      // Bytes after the line end stay in the buffer for the next call, as one read may bring
      // several lines or part of one.
      buffer.erase(0, end + 2);
      return true;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0)
      return false;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0)
      return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

} // namespace

SmtpSink::SmtpSink() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
  ::listen(listener_, 1);
  // The address was bound with port 0, so the system chose a free port, which is read back here.
  socklen_t size = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

SmtpSink::~SmtpSink() {
  ::shutdown(listener_, SHUT_RDWR);
  // The shutdown above wakes a thread still waiting for a client, so this join need not wait out
  // the 30 s.
  if (thread_.joinable())
    thread_.join();
  ::close(listener_);
}

std::string SmtpSink::transcript() {
  if (thread_.joinable())
    thread_.join();
  return transcript_;
}

void SmtpSink::serve() {
  pollfd p{listener_, POLLIN, 0};
  if (::poll(&p, 1, 30000) <= 0)
    return;
  int fd = ::accept(listener_, nullptr, nullptr);
  if (fd < 0)
    return;
  std::string buffer, line;
  say(fd, "220 sink.test ESMTP ready");
  bool in_data = false;
  while (read_line(fd, buffer, line)) {
    transcript_ += line + "\n";
    if (in_data) {
      if (line == ".") {
        in_data = false;
        say(fd, "250 OK queued");
      }
      // Message lines get no reply until the lone dot, even if one looks like a command.
      continue;
    }
    std::string verb = line.substr(0, 4);
    if (verb == "EHLO") {
      // The hyphen after the code says more lines follow; the space in the next one marks the
      // last.
      say(fd, "250-sink.test");
      say(fd, "250 AUTH PLAIN");
    } else if (verb == "AUTH") {
      // "AUTH PLAIN" alone asks for the credentials on the next line.
      if (line.find(' ', 5) == std::string::npos) {
        say(fd, "334 ");
        if (!read_line(fd, buffer, line))
          break;
        transcript_ += line + "\n";
      }
      say(fd, "235 Authentication succeeded");
    } else if (verb == "DATA") {
      in_data = true;
      say(fd, "354 End data with <CR><LF>.<CR><LF>");
    } else if (verb == "QUIT") {
      say(fd, "221 Bye");
      break;
    } else {
      say(fd, "250 OK");
    }
  }
  ::close(fd);
}

} // namespace vesk::cloud::testing
