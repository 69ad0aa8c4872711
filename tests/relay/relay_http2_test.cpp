// A cloud that offers HTTP/2 is spoken to in HTTP/2, every call on the one kept connection. nginx
// plays that cloud: the cloud service of this project speaks HTTP/1.1 only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "relay_fixture.h"
#include "scripted_server.h"
#include "test_certificates.h"

namespace vesk::relay::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char *kNginx = "/usr/sbin/nginx";

bool accepts_connections(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// nginx in the foreground on a free port, answering every request with a small JSON body over
// TLS with HTTP/2 offered, and logging each request's protocol and connection number.
class Http2Cloud {
public:
  Http2Cloud() : port_(closed_port()) {
    std::string pattern = (fs::temp_directory_path() / "vesk-h2-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    const auto &certificates = test_certificates();
    std::ofstream(dir_ / "server.pem") << certificates.server.cert_pem;
    std::ofstream(dir_ / "server.key") << certificates.server.key_pem;
    std::ofstream(dir_ / "nginx.conf")
        << "daemon off; master_process off; pid " << (dir_ / "nginx.pid").string() << ";\n"
        << "events { worker_connections 64; }\n"
        << "http {\n"
        << "  log_format calls '$server_protocol $connection';\n"
        << "  access_log " << (dir_ / "calls.log").string() << " calls;\n"
        << "  server {\n"
        << "    listen 127.0.0.1:" << port_ << " ssl http2;\n"
        << "    ssl_certificate " << (dir_ / "server.pem").string() << ";\n"
        << "    ssl_certificate_key " << (dir_ / "server.key").string() << ";\n"
        << "    default_type application/json;\n"
        << "    location / { return 200 '{\"status\":\"success\"}'; }\n"
        << "  }\n"
        << "}\n";
    // Made before fork: the child of a threaded process may only call exec.
    const std::string prefix = dir_.string() + "/", conf = (dir_ / "nginx.conf").string(),
                      errors = (dir_ / "error.log").string();
    pid_ = fork();
    if (pid_ == 0) {
      execl(kNginx, kNginx, "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
            nullptr);
      _exit(127);
    }
    for (int i = 0; i < 200 && !accepts_connections(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~Http2Cloud() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    fs::remove_all(dir_);
  }

  std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/api"; }

  // One "<protocol> <connection number>" line per answered request. nginx writes a line once
  // the stream is closed, which may be just after the answer arrived: waits for `expected` lines
  // for a moment.
  std::vector<std::string> calls(std::size_t expected) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 100 && lines.size() < expected; ++i) {
      if (i > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      lines.clear();
      std::ifstream in(dir_ / "calls.log");
      for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    }
    return lines;
  }

private:
  uint16_t port_;
  fs::path dir_;
  pid_t pid_ = -1;
};

TEST(RelayHttp2, IsSpokenWhenTheCloudOffersItOnOneKeptConnection) {
  if (!fs::exists(kNginx))
    GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
  Http2Cloud cloud;
  RelayConfig config = config_for(cloud.base_url());
  config.ca_file = test_certificates().ca_file;
  CloudRelay relay(config);
  for (int call = 0; call < 4; ++call) {
    const auto response = relay.forward(page_request("GET", "/api/v1/vendor/products"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"status":"success"})");
  }
  const auto calls = cloud.calls(4);
  ASSERT_EQ(calls.size(), 4u);
  for (const auto &call : calls) {
    EXPECT_TRUE(call.starts_with("HTTP/2.0 ")) << call;
    EXPECT_EQ(call, calls.front()) << "every call on the first call's connection";
  }
}

} // namespace
} // namespace vesk::relay::testing
