// vesk-serve [--port N]: the loopback server and cloud relay without a window, for an ordinary
// browser and for tests. Serving is its only job, so a failed bind ends it with status 1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "build_info.h"
#include "server.h"

namespace {

constexpr const char *host = "127.0.0.1";
constexpr uint16_t default_port = 7890;

std::optional<uint16_t> parse_port(const char *text) {
  char *end = nullptr;
  errno = 0;
  unsigned long value = std::strtoul(text, &end, 10);
  if (errno || end == text || *end || value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::optional<uint16_t> port_from_arguments(int argc, char **argv) {
  uint16_t port = default_port;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      auto parsed = parse_port(argv[++i]);
      if (!parsed)
        return std::nullopt;
      port = *parsed;
    } else {
      return std::nullopt;
    }
  }
  return port;
}

constexpr const char *usage =
    "usage: vesk-serve [--port N] | --version | --help\n"
    "Serves Vesk and relays to its cloud on http://127.0.0.1:N/ (N from 1 to 65535, default "
    "7890)\nwithout a window, for an ordinary browser.\n";

} // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(vesk::build_info::version_line("vesk-serve").c_str(), stdout);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  auto port = port_from_arguments(argc, argv);
  if (!port) {
    std::fputs(usage, stderr);
    return 2;
  }
  // Block the stop signals before any thread starts, so only sigwait below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  auto server = vesk::server::start_server(host, *port);
  if (!server) {
    std::fprintf(stderr, "vesk-serve: cannot listen on %s:%u\n", host,
                 static_cast<unsigned>(*port));
    return 1;
  }
  std::printf("Vesk is serving on http://%s:%u/\n", host, static_cast<unsigned>(*port));
  std::fflush(stdout);

  int received = 0;
  sigwait(&stop_signals, &received);
  // Workers may be inside a relayed call of up to 25 s; like the desktop host, do not wait.
  std::_Exit(0);
}
