// A stand-in cloud for bench/relay.sh: answers every request with the same product-list JSON,
// optionally after a fixed delay that plays the part of a real cloud's work and distance.
//
//   bench_cloud [--delay-ms N]     prints "port <n>" once listening on 127.0.0.1, runs until killed
//
// Delayed answers are parked (the connection suspended) rather than slept on, so the server's
// threads stay free and a new connection costs the same as on any event-driven server.
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::string product_page() {
  std::string body = R"({"status":"success","total":500,"products":[)";
  for (int id = 1; id <= 8; ++id) {
    if (id > 1)
      body += ',';
    body += R"({"id":)" + std::to_string(id) +
            R"(,"name":"Assam Tea 250 g","barcode":"89012345678)" + std::to_string(id) +
            R"(","price":120.5,"tax_percent":5,"stock":42,"unit":"pcs"})";
  }
  return body + "]}";
}

const std::string kBody = product_page();
std::chrono::milliseconds delay{0};

// Connections waiting for their delay, in the order they are due (the delay is the same for all).
struct Parked {
  std::mutex mutex;
  std::condition_variable added;
  std::deque<std::pair<Clock::time_point, MHD_Connection *>> queue;

  void resume_when_due() {
    std::unique_lock lock(mutex);
    for (;;) {
      added.wait(lock, [&] { return !queue.empty(); });
      auto [due, connection] = queue.front();
      if (Clock::now() < due) {
        added.wait_until(lock, due);
        continue;
      }
      queue.pop_front();
      MHD_resume_connection(connection);
    }
  }
} parked;

enum class Stage { head, parked, due };

MHD_Result answer(void *, MHD_Connection *connection, const char *, const char *, const char *,
                  const char *, size_t *upload_size, void **context) {
  static Stage stages[] = {Stage::head, Stage::parked, Stage::due};
  if (*context == nullptr) {
    *context = &stages[0];
    return MHD_YES;
  }
  if (*upload_size) {
    *upload_size = 0;
    return MHD_YES;
  }
  if (delay.count() && *context == &stages[0]) {
    *context = &stages[1];
    MHD_suspend_connection(connection);
    std::lock_guard lock(parked.mutex);
    parked.queue.emplace_back(Clock::now() + delay, connection);
    parked.added.notify_one();
    return MHD_YES;
  }
  MHD_Response *response = MHD_create_response_from_buffer(
      kBody.size(), const_cast<char *>(kBody.data()), MHD_RESPMEM_PERSISTENT);
  MHD_add_response_header(response, "Content-Type", "application/json");
  MHD_Result result = MHD_queue_response(connection, 200, response);
  MHD_destroy_response(response);
  return result;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--delay-ms") == 0)
    delay = std::chrono::milliseconds(std::atoi(argv[2]));
  // Blocked before the server's threads start, so only sigwait below receives them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  MHD_Daemon *daemon = MHD_start_daemon(MHD_USE_AUTO_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0,
                                        nullptr, nullptr, answer, nullptr, MHD_OPTION_SOCK_ADDR,
                                        &address, MHD_OPTION_THREAD_POOL_SIZE, 2u, MHD_OPTION_END);
  if (!daemon)
    return 1;
  std::thread(&Parked::resume_when_due, &parked).detach();
  std::printf("port %u\n", MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port);
  std::fflush(stdout);
  int received = 0;
  sigwait(&stop, &received);
  std::_Exit(0);
}
