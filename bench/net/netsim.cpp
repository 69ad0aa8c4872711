// A shop's line to the cloud, simulated on loopback: a TCP proxy that delays every byte by half
// the round trip in each direction and lets each direction carry at most a set bandwidth, shared
// by all connections as one line would be. A new connection costs one round trip before its
// first byte can leave, as the TCP handshake over a real line does.
//
//   netsim --target HOST:PORT [--listen HOST:PORT] [--rtt-ms 40] [--mbit 20]
//
// Prints "port <n>" once listening (port 0 in --listen picks a free one). SIGUSR1 prints
// "stats connections=<n> up=<bytes> down=<bytes>" (up: towards the target); SIGTERM ends it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Nanos = std::chrono::nanoseconds;

struct Options {
  sockaddr_in listen{};
  sockaddr_in target{};
  Nanos one_way{std::chrono::milliseconds(20)};
  double bits_per_second = 20e6;
};

// One direction of the line: bytes leave one after another at the line's rate and arrive
// `delay` after they have been sent.
class Line {
public:
  Line(double bits_per_second, Nanos delay) : bits_per_second_(bits_per_second), delay_(delay) {}

  // When `bytes` handed over at `ready` arrive at the far end.
  Clock::time_point arrival(std::size_t bytes, Clock::time_point ready) {
    std::lock_guard lock(mutex_);
    const auto start = std::max(ready, free_at_);
    free_at_ = start + Nanos(static_cast<long long>(bytes * 8 / bits_per_second_ * 1e9));
    return free_at_ + delay_;
  }

private:
  const double bits_per_second_;
  const Nanos delay_;
  std::mutex mutex_;
  Clock::time_point free_at_{};
};

std::atomic<long long> connections{0}, bytes_up{0}, bytes_down{0};

// Bytes read from one socket and written to the other when they are due. An empty chunk stands
// for the end of the stream.
class Pipe {
public:
  static constexpr std::size_t kChunk = 16 * 1024;
  // What may wait in the line at once, as a router's buffer holds; the sender is slowed beyond.
  static constexpr std::size_t kQueueLimit = 1 << 20;

  Pipe(int from, int to, Line &line, std::atomic<long long> &counter, Clock::time_point open_at)
      : from_(from), to_(to), line_(line), counter_(counter), open_at_(open_at) {}

  void read_side() {
    std::vector<char> buffer(kChunk);
    for (;;) {
      const ssize_t n = recv(from_, buffer.data(), buffer.size(), 0);
      const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
      counter_ += static_cast<long long>(size);
      const auto due = line_.arrival(size, std::max(Clock::now(), open_at_));
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] { return broken_ || queued_ + size <= kQueueLimit || chunks_.empty(); });
      if (broken_)
        return;
      chunks_.push_back({due, std::string(buffer.data(), size)});
      queued_ += size;
      ready_.notify_one();
      if (size == 0)
        return;
    }
  }

  void write_side() {
    for (;;) {
      Chunk chunk;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !chunks_.empty(); });
        const auto due = chunks_.front().due;
        ready_.wait_until(lock, due, [] { return false; });
        chunk = std::move(chunks_.front());
        chunks_.pop_front();
        queued_ -= chunk.data.size();
        room_.notify_one();
      }
      if (chunk.data.empty()) {
        shutdown(to_, SHUT_WR);
        return;
      }
      if (!send_all(chunk.data)) { // the receiver is gone: stop reading for it
        std::lock_guard lock(mutex_);
        broken_ = true;
        room_.notify_all();
        shutdown(from_, SHUT_RD);
        return;
      }
    }
  }

private:
  struct Chunk {
    Clock::time_point due;
    std::string data;
  };

  bool send_all(const std::string &data) {
    for (std::size_t sent = 0; sent < data.size();) {
      const ssize_t n = send(to_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  const int from_, to_;
  Line &line_;
  std::atomic<long long> &counter_;
  const Clock::time_point open_at_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<Chunk> chunks_;
  std::size_t queued_ = 0;
  bool broken_ = false;
};

// Both sockets stay open until the last of the four threads of a connection is done.
struct Connection {
  Connection(int client, int server) : client(client), server(server) {}
  ~Connection() {
    close(client);
    close(server);
  }
  int client, server;
};

void forward_connection(int client, const Options &options, Line &up, Line &down) {
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || connect(server, reinterpret_cast<const sockaddr *>(&options.target),
                            sizeof options.target) != 0) {
    if (server >= 0)
      close(server);
    close(client);
    return;
  }
  ++connections;
  for (int fd : {client, server}) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  // The client believes it is connected at once; its first bytes leave after the handshake's
  // round trip would have ended.
  const auto open_at = Clock::now() + 2 * options.one_way;
  auto connection = std::make_shared<Connection>(client, server);
  auto to_server = std::make_shared<Pipe>(client, server, up, bytes_up, open_at);
  auto to_client = std::make_shared<Pipe>(server, client, down, bytes_down, open_at);
  for (const auto &pipe : {to_server, to_client}) {
    std::thread([pipe, connection] { pipe->read_side(); }).detach();
    std::thread([pipe, connection] { pipe->write_side(); }).detach();
  }
}

std::optional<sockaddr_in> parse_address(const std::string &text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos)
    return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  const long port = std::strtol(text.c_str() + colon + 1, nullptr, 10);
  if (port < 0 || port > 65535 ||
      inet_pton(AF_INET, text.substr(0, colon).c_str(), &address.sin_addr) != 1)
    return std::nullopt;
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

std::optional<Options> parse_options(int argc, char **argv) {
  Options options;
  options.listen = *parse_address("127.0.0.1:0");
  bool has_target = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--listen" || name == "--target") {
      auto address = parse_address(value);
      if (!address)
        return std::nullopt;
      (name == "--listen" ? options.listen : options.target) = *address;
      has_target |= name == "--target";
    } else if (name == "--rtt-ms") {
      options.one_way = Nanos(static_cast<long long>(std::atof(value.c_str()) * 1e6 / 2));
    } else if (name == "--mbit") {
      options.bits_per_second = std::atof(value.c_str()) * 1e6;
    } else {
      return std::nullopt;
    }
  }
  if (!has_target || argc % 2 == 0 || options.bits_per_second <= 0)
    return std::nullopt;
  return options;
}

} // namespace

int main(int argc, char **argv) {
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: netsim --target HOST:PORT [--listen HOST:PORT] [--rtt-ms 40] "
                         "[--mbit 20]\n");
    return 2;
  }
  // Blocked before any thread starts, so only sigwait below receives them.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGUSR1})
    sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  socklen_t length = sizeof options->listen;
  if (bind(listener, reinterpret_cast<sockaddr *>(&options->listen), length) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&options->listen), &length) != 0) {
    std::perror("netsim: listen");
    return 1;
  }
  static Line up(options->bits_per_second, options->one_way);
  static Line down(options->bits_per_second, options->one_way);
  std::printf("port %u\n", ntohs(options->listen.sin_port));
  std::fflush(stdout);

  std::thread([listener, &options] {
    for (;;) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0)
        forward_connection(client, *options, up, down);
    }
  }).detach();

  for (;;) {
    int received = 0;
    sigwait(&signals, &received);
    if (received != SIGUSR1)
      std::_Exit(0);
    std::printf("stats connections=%lld up=%lld down=%lld\n", connections.load(), bytes_up.load(),
                bytes_down.load());
    std::fflush(stdout);
  }
}
