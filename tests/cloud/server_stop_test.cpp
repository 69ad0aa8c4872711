// Stopping the HTTP server while callers keep connecting: the service stops on every signal and
// at every restart, so a stop that races with arriving calls must never bring the process down,
// and every call it accepted is answered in full.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cloud_fixture.h"
#include "http/server.h"

namespace vesk::cloud::testing {
namespace {

// Calls the server on fresh connections until told to stop; counts answers that are not a
// complete 200 (a refused or closed connection is no answer and is expected once it stops).
void keep_calling(uint16_t port, const std::atomic<bool> &done, std::atomic<int> &wrong) {
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/ping";
  while (!done.load()) {
    CURL *curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (curl_easy_perform(curl) == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      if (status != 200 || body != R"({"pong":true})")
        ++wrong;
    }
    curl_easy_cleanup(curl);
  }
}

TEST(ServerStopTest, StoppingWhileCallsArriveAnswersEveryAcceptedCall) {
  constexpr int rounds = 150;
  constexpr int callers = 8;
  for (int round = 0; round < rounds; ++round) {
    http::Server server([](http::Request &) {
      http::Response response;
      response.body = {{"pong", true}};
      return response;
    });
    http::ServerOptions options;
    options.port = 0;
    options.threads = 4;
    ASSERT_FALSE(server.start(options).has_value());

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
      threads.emplace_back(keep_calling, server.port(), std::cref(done), std::ref(wrong));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 7));
    server.stop();
    done = true;
    for (std::thread &thread : threads)
      thread.join();
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
  }
}

} // namespace
} // namespace vesk::cloud::testing
