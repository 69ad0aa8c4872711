// Hostile or broken clients get a 4xx answer or a closed connection, never a crash, and never
// keep another client from the start page.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "embedded_assets.h"
#include "server_fixture.h"

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

class BadInput : public ServerTest {
protected:
  void configure(server::ServerOptions &options) override {
    options.request_head_deadline = std::chrono::seconds(1);
  }

  // Keeps fetching the start page on another connection while `attack` runs.
  void while_another_client_loads_the_page(const std::function<void()> &attack) {
    std::atomic<bool> done = false;
    std::atomic<int> served = 0, failed = 0;
    std::thread bystander([&] {
      while (!done) {
        HttpAnswer answer = http(port_, {.target = "/store/pos", .timeout = 2s});
        (answer.status == 200 && answer.body == server::start_page() ? served : failed)++;
        std::this_thread::sleep_for(20ms); // a steady pace for the whole attack, not a wait
      }
    });
    attack();
    done = true;
    bystander.join();
    EXPECT_GT(served, 0);
    EXPECT_EQ(failed, 0);
  }
};

// The status code of the first answer in raw bytes, or 0 when the server closed without one.
int status_of(const std::string &raw) {
  if (!raw.starts_with("HTTP/1."))
    return 0;
  return std::stoi(raw.substr(9, 3));
}

struct RawCase {
  const char *name;
  std::string bytes;
  int also_accepted = 0; // a 5xx that is the right refusal for this case
};

// The library's parser refuses these with an answer of its choosing, or closes; the body limit,
// which is this server's own rule, is tested with the relay behind it.
TEST_F(BadInput, MalformedOrOversizedRequestsAreRefused) {
  const RawCase cases[] = {
      {"garbage request line", "GARBAGE\r\n\r\n"},
      {"missing version", "GET /login\r\n\r\n"},
      {"unsupported version", "GET /login HTTP/9.9\r\nHost: x\r\n\r\n", 505},
      {"binary noise", std::string("\x00\xff\x13\x37\r\n\r\n", 8)},
      {"header over 64 KiB",
       "GET /login HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(70 << 10, 'a') + "\r\n\r\n"},
      {"many headers over 64 KiB",
       [] {
         std::string request = "GET /login HTTP/1.1\r\nHost: x\r\n";
         for (int i = 0; i < 2000; ++i)
           request += "X-H" + std::to_string(i) + ": " + std::string(32, 'b') + "\r\n";
         return request + "\r\n";
       }()},
  };
  while_another_client_loads_the_page([&] {
    for (const RawCase &c : cases) {
      const int status = status_of(raw_exchange(port_, c.bytes, 3s));
      EXPECT_TRUE(status == 0 || (status >= 400 && status < 500) || status == c.also_accepted)
          << c.name << ": " << status;
    }
  });
  EXPECT_TRUE(relayed().empty());
}

TEST_F(BadInput, ARequestTricklingInPastTheDeadlineIsRefused) {
  while_another_client_loads_the_page([&] {
    // The deadline is under test, so the head really takes longer than it: 38 bytes, 60 ms apart.
    const std::string raw =
        raw_exchange(port_, "GET /api/v1/slow HTTP/1.1\r\nHost: x\r\n\r\n", 6s, 60ms);
    EXPECT_EQ(status_of(raw), 408) << raw;
  });
  EXPECT_TRUE(relayed().empty());
}

TEST_F(BadInput, AWellFormedRequestStillWorksAfterwards) {
  raw_exchange(port_, "GARBAGE\r\n\r\n", 1s);
  const std::string raw =
      raw_exchange(port_, "GET /login HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 3s);
  EXPECT_EQ(status_of(raw), 200);
  EXPECT_TRUE(raw.ends_with(server::start_page()));
}

} // namespace
} // namespace vesk::test
