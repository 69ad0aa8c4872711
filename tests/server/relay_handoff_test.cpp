// What the relay receives and what the page gets back, and that relayed calls never hold up the
// answers that come from memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <thread>

#include "embedded_assets.h"
#include "server_fixture.h"

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

class RelayHandoff : public ServerTest {};

// Status 299 marks an answer that came through the relay; the routes answered without it give 200,
// 204 or 404 in these tests.
TEST_F(RelayHandoff, PassesMethodRawTargetHeadersAndBody) {
  HttpAnswer answer = http(port_, {.method = "POST",
                                   .target = "/api/v1/vendor/pos/checkout?x=%2F&y=1",
                                   .headers = {"authorization: Bearer abc",
                                               "Content-Type: application/json", "X-Other: 1"},
                                   .body = R"({"total":12.5})"});
  EXPECT_EQ(answer.status, 299);
  EXPECT_EQ(answer.header("content-type"), "text/x-relayed");
  EXPECT_EQ(answer.header("cache-control"), "no-store");
  // Stops here unless exactly one call arrived, since the next lines index the first one.
  ASSERT_EQ(relayed().size(), 1u);
  const std::vector<relay::RelayRequest> calls = relayed();
  const relay::RelayRequest &request = calls[0];
  EXPECT_EQ(request.method, "POST");
  // The escaped slash must still read %2F: decoding it before the handoff would change the
  // request's meaning.
  EXPECT_EQ(request.target, "/api/v1/vendor/pos/checkout?x=%2F&y=1");
  EXPECT_EQ(request.body, R"({"total":12.5})");
  // Demands exactly one match, so a header passed on twice fails like a missing one. The
  // comparison is case-sensitive, so "authorization" must keep its small letter.
  auto has = [&](const char *name, const char *value) {
    return std::ranges::count(request.headers, std::pair<std::string, std::string>(name, value)) ==
           1;
  };
  EXPECT_TRUE(has("authorization", "Bearer abc"));
  EXPECT_TRUE(has("Content-Type", "application/json"));
}

TEST_F(RelayHandoff, ReadsALargeBodyWholeAfterExpectContinue) {
  // 3 << 20 is 3,145,728 bytes, sent only after the server agrees to go on or libcurl tires of
  // waiting.
  const std::string body(3 << 20, 'x'); // libcurl sends "Expect: 100-continue" for this size
  HttpAnswer answer = http(port_, {.method = "PUT", .target = "/api/v1/bulk", .body = body});
  EXPECT_EQ(answer.status, 299);
  ASSERT_EQ(relayed().size(), 1u);
  EXPECT_EQ(relayed()[0].body.size(), body.size());
}

// Replaces the relay with one that picks its answer by target, to show what the server does with
// odd results.
class RelayAnswers : public ServerTest {
protected:
  void configure(server::ServerOptions &options) override {
    options.relay = [](const relay::RelayRequest &request) -> relay::RelayResponse {
      // The line break inside the type would begin a second header, X-Injected, if it were copied
      // into the answer as it is.
      if (request.target == "/api/broken-type")
        return {422, "text/plain\r\nX-Injected: 1", "no-store", "{}"};
      if (request.target == "/api/no-type")
        return {200, "", "no-store", "[]"};
      // The exception leaves the callback on the server's side and must become an answer there,
      // not end the program.
      if (request.target == "/api/throws")
        throw std::runtime_error("relay failed");
      return relay::offline_answer();
    };
  }
};

TEST_F(RelayAnswers, UnusableContentTypeFallsBackToJson) {
  for (const char *target : {"/api/broken-type", "/api/no-type"}) {
    HttpAnswer answer = get(target);
    EXPECT_EQ(answer.header("content-type"), "application/json; charset=utf-8") << target;
    EXPECT_EQ(answer.header("x-injected"), std::nullopt);
  }
  // Only the type is replaced; the relay's own status still reaches the client.
  EXPECT_EQ(get("/api/broken-type").status, 422);
}

TEST_F(RelayAnswers, AFailingRelayYieldsTheOfflineAnswer) {
  HttpAnswer answer = get("/api/throws");
  EXPECT_EQ(answer.status, 503);
  EXPECT_EQ(answer.body, relay::offline_answer().body);
  EXPECT_EQ(answer.header("cache-control"), std::nullopt);
}

// Eight relay calls hang on a dead cloud; the page and its bundle must still load at once.
class HungRelay : public ServerTest {
protected:
  void configure(server::ServerOptions &options) override {
    // Each call counts itself, wakes the test and then blocks until release(). The wait gives up
    // the mutex, so the other calls can enter too.
    options.relay = [this](const relay::RelayRequest &) {
      std::unique_lock lock(mutex_);
      ++waiting_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      return relay::offline_answer();
    };
  }
  // Frees held calls even when a test stopped early. After a normal run this is the second
  // release, which changes nothing.
  void TearDown() override { release(); }

  void release() {
    // The flag changes under the mutex, so a call that has just tested it and is about to sleep
    // cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool released_ = false;
};

TEST_F(HungRelay, AssetsAndStartPageAreNotDelayed) {
  std::vector<std::future<HttpAnswer>> hung;
  for (int i = 0; i < 10; ++i) // two more than there are workers: those wait in the queue
    hung.push_back(
        std::async(std::launch::async, [this] { return get("/api/v1/vendor/products"); }));
  {
    // waiting_ only grows, so 8 means that many calls are held at once. Without this wait the
    // requests below could run before the workers are busy, and prove nothing.
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, 5s, [this] { return waiting_ == 8; }));
  }
  // Looked up in the asset table, so the test does not depend on the bundle's exact file name.
  // With several scripts the last one is used.
  std::string bundle;
  for (const auto &entry : server::embedded_assets())
    if (entry.path.starts_with("/build/assets/") && entry.path.ends_with(".js"))
      bundle = entry.path;
  // The held calls never end by themselves: a file waiting behind them would never come, and the
  // time limit only ends such a failing run.
  const std::pair<std::string, long> from_memory[] = {
      {"/login", 200}, {bundle, 200}, {"/img/nothing.png", 404}};
  for (const auto &[target, status] : from_memory) {
    HttpAnswer answer = http(port_, {.target = target, .timeout = 5s});
    EXPECT_EQ(answer.status, status) << target << " waited behind the relayed calls";
  }
  EXPECT_EQ(http(port_, {.method = "OPTIONS", .target = "/api/x", .timeout = 5s}).status, 204);

  // Must come before the futures are read. The flag stays set, so the two queued calls pass
  // straight through when their turn comes.
  release();
  for (auto &call : hung)
    EXPECT_EQ(call.get().status, 503);
}

TEST(ServerStart, ASecondServerOnTheSamePortGetsNothing) {
  server::ServerOptions options;
  // Port 0 lets the system choose a free port; the real number is read back and asked for again
  // below, where the second start must yield null.
  options.port = 0;
  auto first = server::start_server(options);
  ASSERT_NE(first, nullptr);
  const uint16_t port = server::listening_port(*first);
  EXPECT_EQ(server::start_server("127.0.0.1", port), nullptr);
  EXPECT_EQ(http(port, {.target = "/login"}).status, 200); // the first one still serves
}

TEST(ServerStart, RefusesAnAddressThatIsNotIPv4) {
  // A text that is no dotted address must give null, not a server listening somewhere else.
  EXPECT_EQ(server::start_server("localhost:x", 0), nullptr);
}

} // namespace
} // namespace vesk::test
