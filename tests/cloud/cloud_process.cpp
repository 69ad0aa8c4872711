/*
 * Runs the real vesk-cloud program as a child process, so tests can start it, stop it with a
 * signal or kill it outright. The constructor picks a port, forks and polls until the child
 * answers or exits. pid_ is the shared state: it is positive only while there is a child to wait
 * for.
 */
#include "cloud_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <curl/curl.h>

namespace vesk::cloud::testing {

// Binding to port 0 makes the system choose a port, getsockname reads which one, and closing the
// socket frees it for the child.
uint16_t free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

namespace {

// Any HTTP status counts, even 401, because libcurl reports an error only when the exchange itself
// fails.
bool answers(const std::string &url) {
  CURL *curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 2L);
  bool ok = curl_easy_perform(curl) == CURLE_OK;
  curl_easy_cleanup(curl);
  return ok;
}

} // namespace

CloudProcess::CloudProcess(const std::string &database, const std::filesystem::path &log_path,
                           const std::vector<std::string> &arguments, bool wait_until_answering) {
  std::string listen = "127.0.0.1:" + std::to_string(free_port());
  base_url_ = "http://" + listen + "/api";
  log_ = log_path;
  pid_ = fork();
  if (pid_ == 0) {
    // Append mode keeps earlier output when a later process is given the same log.
    int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(out, 2);
    setenv("VESK_ADMIN_EMAIL", "admin@vesk.test", 1);
    setenv("VESK_ADMIN_PASSWORD", "admin-pass-123", 1);
    if (database.rfind("postgres", 0) == 0)
      setenv("VESK_CLOUD_SECRET_KEY",
             "5a175a175a175a175a175a175a175a175a175a175a175a175a175a175a175a17", 1);
    std::vector<const char *> argv{VESK_CLOUD_BINARY, "--listen", listen.c_str(), "--db",
                                   database.c_str()};
    for (const std::string &argument : arguments)
      argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    execv(VESK_CLOUD_BINARY, const_cast<char *const *>(argv.data()));
    // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the
    // parent.
    _exit(127);
  }
  if (!wait_until_answering)
    return;
  // Start-up hashes the operator's password and migrates the database: a few seconds at most.
  for (int i = 0; i < 300; ++i) {
    if (answers(base_url_ + "/v1/auth/me"))
      return;
    int status = 0;
    // The child ended before answering. Its exit code is kept, or 128 if a signal ended it, and
    // pid_ is cleared because the number may be reused.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      start_failure_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

CloudProcess::~CloudProcess() { kill_hard(); }

// waitpid collects the killed child so that no zombie remains. A second call does nothing.
void CloudProcess::kill_hard() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int CloudProcess::stop(int signal, int seconds) {
  if (pid_ <= 0)
    return -1;
  kill(pid_, signal);
  // Twenty checks of 50 ms make one second. A child still running after that is killed, and the
  // result is -1, as it is when a signal ended it.
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill_hard();
  return -1;
}

std::string CloudProcess::log() const {
  std::ifstream in(log_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace vesk::cloud::testing
