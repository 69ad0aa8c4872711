// Every way the cloud can fail to answer ends in the same offline answer.
#include <chrono>
#include <sstream>

#include "relay_fixture.h"
#include "scripted_server.h"
#include "test_certificates.h"

namespace vesk::relay::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A steady clock keeps the limits measurable when the system time is adjusted. The cast drops
// fractions, so 359.9 ms counts as 359.
long elapsed_ms(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

TEST(RelayOfflineAnswer, IsTheFixed503JsonOf81BytesWithoutCacheControl) {
  const RelayResponse offline = offline_answer();
  EXPECT_EQ(offline.status, 503);
  EXPECT_EQ(offline.content_type, "application/json; charset=utf-8");
  // Empty stands for no header at all: behind the loopback server an offline answer carries no
  // Cache-Control, while a relayed cloud answer carries no-store.
  EXPECT_EQ(offline.cache_control, "");
  EXPECT_EQ(offline.body,
            R"({"status":"error","offline":true,"message":"Cloud server unreachable (offline)."})");
  EXPECT_EQ(offline.body.size(), 81u);
}

TEST(RelayOffline, WithoutABaseUrlEveryCallIsOffline) {
  expect_offline(relay(RelayConfig{}, page_request("GET", "/api/v1/auth/me")));
}

TEST(RelayOffline, NoHttpAnswerGivesTheOfflineAnswer) {
  // Each reply is sent in full and the connection then closed, so the relay sees the end of the
  // stream rather than a timeout. The empty reply closes right after the request head was read.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"closed before the status line", ""},
      {"half a status line", "HTTP/1.1 20"},
      {"not HTTP", "hello there\r\n"},
  };
  for (const auto &[name, reply] : cases) {
    SCOPED_TRACE(name);
    ScriptedServer cloud(reply);
    expect_offline(relay(config_for(cloud.base_url()), page_request("GET", "/api/v1/auth/me")));
    // One connection proves that the relay got as far as the cloud and that it did not try again
    // on a second connection after the broken reply.
    EXPECT_EQ(cloud.accepted(), 1);
  }
}

TEST(RelayOffline, RefusedConnectionIsAnsweredWithoutWaitingForTheConnectLimit) {
  RelayConfig config = config_for("http://127.0.0.1:" + std::to_string(closed_port()) + "/api");
  const auto start = Clock::now();
  expect_offline(relay(config, page_request("POST", "/api/v1/vendor/pos/checkout", {}, "{}")));
  // Half the limit leaves room for a slow machine, yet still fails a relay that sits out the
  // connect limit before it reports the refusal.
  EXPECT_LT(elapsed_ms(start), config.connect_timeout_ms / 2);
}

TEST(RelayOffline, CloudThatAcceptsAndNeverAnswersIsOfflineAtTheOverallLimit) {
  ScriptedServer silent("", ScriptedServer::never);
  RelayConfig config = config_for(silent.base_url());
  // Short, because the test really waits this long. The lower bound below is 400 * 9 / 10 = 360
  // ms, so an offline answer that came early for another reason fails.
  config.total_timeout_ms = 400;
  const auto start = Clock::now();
  expect_offline(relay(config, page_request("GET", "/api/v1/vendor/products")));
  // The limit itself is under test, so the time it took is. libcurl counts its limit in whole
  // milliseconds from its own start: allow for that.
  EXPECT_GE(elapsed_ms(start), config.total_timeout_ms * 9 / 10);
  EXPECT_EQ(silent.accepted(), 1);
}

TEST(RelayOffline, OverallLimitCoversTheWholeRedirectChain) {
  // Wall-clock time is the point: each hop alone answers within the limit, the two together not.
  ScriptedServer second("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}",
                        1000ms);
  // The second server has to exist first, since its port goes into this Location header.
  ScriptedServer first("HTTP/1.1 302 Found\r\nLocation: " + second.base_url() +
                           "/v1/moved\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                       1500ms);
  RelayConfig config = config_for(first.base_url());
  // The hops need 1500 + 1000 = 2500 ms. A limit that started afresh at each hop would let both
  // pass and give 200; one limit for the chain leaves the second hop about 500 ms.
  config.total_timeout_ms = 2000;
  std::ostringstream log_lines;
  OfflineLog log(log_lines);
  expect_offline(relay(config, page_request("GET", "/api/v1/vendor/products"), &log));
  // The address logged is the one being called when time ran out, not the one configured: here the
  // redirect target's port.
  EXPECT_EQ(log_lines.str(), "Relay answers offline: time limit (http://127.0.0.1:" +
                                 std::to_string(second.port()) + ")\n")
      << "the second hop must have been reached, and cut short";
}

// The cause of each offline answer reaches the log once per change, and never the credentials of
// the address: a certificate the relay does not trust must not look like a missing network.
TEST(RelayOfflineLog, NamesTheCauseOncePerChange) {
  const auto &certificates = test_certificates();
  TestCloud tls_cloud(certificates.server); // signed by a CA that only the test trusts
  TestCloud plain_cloud;
  ScriptedServer silent("", ScriptedServer::never);
  const std::string refused = "127.0.0.1:" + std::to_string(closed_port());
  const std::string tls_port = std::to_string(tls_cloud.port());
  const std::string plain_port = std::to_string(plain_cloud.port());
  const std::string silent_port = std::to_string(silent.port());
  struct Call {
    std::string base_url;
    std::string logged; // the cause and address written for this call; empty: nothing written
    std::string ca_file = {};
    long limit_ms = 25000;
  };
  // Order matters, as each row is judged against the state left by the rows before it. The second
  // row repeats the first and writes nothing; the two certificate rows share an address but differ
  // in cause, so both write. Addresses are logged as scheme, host and port, without user, password
  // or path, and the https default port is written out as 443.
  const std::vector<Call> calls = {
      {"http://user:secret-pass@" + refused + "/api",
       "connection refused (http://" + refused + ")"},
      {"http://user:secret-pass@" + refused + "/api", ""},
      {tls_cloud.base_url(), "certificate not trusted (https://127.0.0.1:" + tls_port + ")"},
      {tls_cloud.base_url(), "CA file cannot be used (https://127.0.0.1:" + tls_port + ")",
       "/etc/hostname"},
      {"https://vesk-cloud.invalid/api", "name not resolved (https://vesk-cloud.invalid:443)"},
      {"https://127.0.0.1:" + plain_port + "/api",
       "secure connection failed (https://127.0.0.1:" + plain_port + ")"},
      {silent.base_url(), "time limit (http://127.0.0.1:" + silent_port + ")", "", 300},
      {tls_cloud.base_url(), "", certificates.ca_file}, // answered
      {"http://" + refused + "/api", "connection refused (http://" + refused + ")"},
  };
  std::ostringstream lines;
  // One log serves all rows, because it carries the last cause from call to call. A new log per
  // row would write the repeated refusal again.
  OfflineLog log(lines);
  for (const Call &call : calls) {
    SCOPED_TRACE(call.base_url + (call.ca_file.empty() ? "" : " trusting " + call.ca_file));
    RelayConfig config = config_for(call.base_url);
    config.ca_file = call.ca_file;
    config.total_timeout_ms = call.limit_ms;
    // The stream only grows, so the text past this offset is what this one call wrote, or an empty
    // string if it wrote nothing.
    const size_t before = lines.str().size();
    const RelayResponse response = relay(config, page_request("GET", "/api/v1/auth/me"), &log);
    EXPECT_EQ(lines.str().substr(before),
              call.logged.empty() ? "" : "Relay answers offline: " + call.logged + "\n");
    // Only the row that trusts the test CA gets through to the cloud; an unusable CA file ends
    // offline like the network failures.
    EXPECT_EQ(response.status, call.ca_file == certificates.ca_file ? 200 : 503);
  }
  EXPECT_EQ(lines.str().find("secret-pass"), std::string::npos);
}

struct TlsCase {
  std::string name;
  std::string host;
  // When false, the CA file stays as config_for leaves it, and the test CA is not added.
  bool trust_test_ca;
  bool answered;
};

TEST(RelayTls, VerifiesTheCloudCertificate) {
  const auto &certificates = test_certificates();
  TestCloud cloud(certificates.server);
  // The second and third rows each change one thing from the first, the trust or the host name, so
  // a failure points to the check that broke.
  const std::vector<TlsCase> cases = {
      {"trusted CA, matching address", "127.0.0.1", true, true},
      {"CA unknown to the system store", "127.0.0.1", false, false},
      {"name not in the certificate", "localhost", true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RelayConfig config = config_for(cloud.base_url(c.host));
    if (c.trust_test_ca)
      config.ca_file = certificates.ca_file;
    auto response =
        relay(config, page_request("GET", "/api/v1/auth/me", {{"Authorization", "Bearer t"}}));
    if (c.answered) {
      EXPECT_EQ(response.status, 200);
      // back() is the request of this row, as it was just answered. The token arrives once and
      // unchanged.
      EXPECT_EQ(cloud.received().back().values("Authorization"),
                std::vector<std::string>{"Bearer t"});
    } else {
      expect_offline(response);
    }
  }
  // Counted over all three rows: only the first may add a request. The other two must fail in the
  // TLS handshake, before the bearer token is sent.
  EXPECT_EQ(cloud.received().size(), 1u) << "nothing may reach a cloud that was not verified";
}

} // namespace
} // namespace vesk::relay::testing
