// Runs the real vesk-cloud executable on a free loopback port, for tests of what only a whole
// process shows: a kill in the middle of writes, the files it creates.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vesk::cloud::testing {

// A loopback port nothing listens on at the moment of asking.
uint16_t free_port();

class CloudProcess {
public:
  // Starts vesk-cloud with `--db database` (a file or a URL) and `arguments`, its messages going to
  // `log_path`, and waits until it answers unless `wait_until_answering` is false. Processes on
  // one database server share one key.
  CloudProcess(const std::string &database, const std::filesystem::path &log_path,
               const std::vector<std::string> &arguments = {}, bool wait_until_answering = true);
  ~CloudProcess();

  bool running() const { return pid_ > 0; }
  const std::string &base_url() const { return base_url_; }
  // Ends the process at once, as a power cut would end it.
  void kill_hard();
  // Sends `signal` and waits up to `seconds` for the process to end: its exit status, or -1 when
  // it was killed by a signal or did not end in time (then it is killed hard).
  int stop(int signal, int seconds);
  // The exit status of a process that stopped by itself during its start (-1 otherwise).
  int start_failure() const { return start_failure_; }
  std::string log() const;

private:
  pid_t pid_ = -1;
  int start_failure_ = -1;
  std::string base_url_;
  std::filesystem::path log_;
};

} // namespace vesk::cloud::testing
