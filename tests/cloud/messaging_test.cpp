// WhatsApp messages the service delivers itself: queued with the sale or the reminder, posted in
// the background to a gateway the test runs on a loopback port, retried while it is away, failed
// with its reason when it refuses, and each sent once, a restart or a kill of the service included.
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "api/messages.h"
#include "cloud_fixture.h"
#include "cloud_process.h"
#include "messaging/sender.h"
#include "security/secret_box.h"
#include "test_database.h"

namespace vesk::cloud::testing {
namespace {

using namespace std::chrono_literals;

// A gateway stand-in: records every request and answers with the status it is told.
class Sink {
public:
  // Copied out of the request, so it can be examined after the request has been answered.
  struct Received {
    std::string path, authorization;
    json body;
  };

  explicit Sink(int status = 200, json answer = {{"sent", true}})
      : status_(status), answer_(std::move(answer)) {}

  // The port is given by the caller and not chosen here, so that a gateway can be missing at first
  // and appear later at the address already stored in the settings.
  void start(uint16_t port) {
    server_ = std::make_unique<http::Server>([this](http::Request &r) {
      std::lock_guard lock(mutex_);
      // Parsing is told not to throw: a body that is not JSON is kept as a discarded value, and
      // the test's comparison fails instead of the handler.
      received_.push_back({r.path, r.authorization, json::parse(r.body, nullptr, false)});
      http::Response response;
      response.status = status_;
      response.body = answer_;
      return response;
    });
    http::ServerOptions options;
    options.port = port;
    options.threads = 1;
    ASSERT_FALSE(server_->start(options).has_value());
  }

  // Returns a copy made under the lock, since the server's thread may be adding a request while
  // the test reads.
  std::vector<Received> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

private:
  int status_;
  json answer_;
  std::mutex mutex_;
  std::vector<Received> received_;
  // Declared last and so destroyed first: the server is gone before the list and the mutex that
  // its handler uses.
  std::unique_ptr<http::Server> server_;
};

// Polls until the condition holds, with a last look after the deadline so that a slow final pause
// does not fail a condition just met. The check may run many times and should do no more than
// read.
template <typename Check> bool eventually(Check check, std::chrono::milliseconds limit = 10s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (check())
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return check();
}

// Long enough for a few rounds of the sender: a second post of one message would have happened.
void let_the_sender_run() { std::this_thread::sleep_for(400ms); }

class MessagingTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@messages.test", "Rahman Store");
    product = add_product(shop, {{"name", "Toor Dal"}, {"price", 125}, {"stock", 50}});
    auto box = security::SecretBox::load((dir_ / "cloud.db.key").string());
    ASSERT_TRUE(box.has_value());
    box_ = std::make_shared<const security::SecretBox>(*box);
    start_sender();
  }

  // A new sender over the same database, as the service makes one when it starts.
  void start_sender() {
    // Waits are short so that retries fit in a test. The longest, 200 ms, is half of the pause
    // used to look for duplicates. The limit of six attempts is the figure the refusal test
    // expects.
    messaging::SenderOptions options;
    options.poll = 20ms;
    options.first_retry = 50ms;
    options.longest_retry = 200ms;
    options.max_attempts = 6;
    options.post.total_timeout_ms = 3000;
    // The new sender is built before the old one is destroyed, so a test that restarts it must
    // stop the old one first.
    sender_ = std::make_unique<messaging::Sender>(*db_, box_, options);
    sender_->start();
  }

  void TearDown() override {
    // Stopped before the base class cleans up, because its background work uses the database.
    sender_->stop();
    CloudTest::TearDown();
  }

  // Stores the gateway's address and token as a shop owner would. Calling it again replaces them,
  // which is how tests move to another port or to the web method.
  void use_gateway(uint16_t port, const std::string &provider = "cloud_api") {
    Reply r = call("PUT", "/v1/vendor/settings/whatsapp",
                   {{"whatsapp_enabled", true},
                    {"whatsapp_provider", provider},
                    {"whatsapp_api_url", "http://127.0.0.1:" + std::to_string(port) + "/send"},
                    {"whatsapp_api_token", "tok-gateway-77"}},
                   shop.token);
    ASSERT_EQ(r.status, 200) << r.raw;
  }

  // A sale of two packs to Ravi Patil, 50.00 of it on credit.
  json ravis_sale(const std::string &invoice) { return ravis_sale(invoice, product); }
  // Two at 125 make 250, of which 200 is paid and 50 owed. The phone has a plus sign, a space and
  // a dash on purpose: the gateway must get digits only. The product is a parameter because a
  // separately started service has its own ids.
  json ravis_sale(const std::string &invoice, int64_t dal) {
    return sale(invoice, 250, json::array({json::array({dal, 2, 125})}),
                {{"paid", 200},
                 {"due", 50},
                 {"due_amount", 50},
                 {"customer_name", "Ravi Patil"},
                 {"customer_phone", "+91 98765-43210"}});
  }

  json messages() {
    return call("GET", "/v1/vendor/settings/whatsapp/messages", nullptr, shop.token)
        .body["messages"];
  }

  // An empty list is reported and answered with an empty object, so a caller's lookup by name
  // yields null instead of reading past the end.
  json only_message() {
    json list = messages();
    EXPECT_EQ(list.size(), 1u) << list.dump();
    return list.empty() ? json::object() : list[0];
  }

  StoreAccount shop;
  int64_t product = 0;
  std::shared_ptr<const security::SecretBox> box_;
  std::unique_ptr<messaging::Sender> sender_;
};

TEST_F(MessagingTest, SaleReachesTheGatewayOnceWithItsReceipt) {
  Sink sink;
  uint16_t port = free_port();
  sink.start(port);
  use_gateway(port);

  Reply checkout =
      call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000001"), shop.token);
  ASSERT_EQ(checkout.status, 200) << checkout.raw;
  // The first post must have arrived before the sale is repeated; otherwise the count could not
  // tell a late first post from a second one.
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 1; }));
  // The same sale sent again (a terminal that did not see the answer) is the same sale.
  call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000001"), shop.token);
  let_the_sender_run();

  auto received = sink.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].path, "/send");
  EXPECT_EQ(received[0].authorization, "Bearer tok-gateway-77");
  // The whole body is compared, so amounts must have two decimals and nothing may be added beside
  // the recipient and the text.
  EXPECT_EQ(received[0].body,
            json({{"to", "919876543210"},
                  {"message", "\U0001F9FE *INVOICE #INV-0001-01-000001* from *Rahman Store*\n"
                              "Date: 2026-03-14\n"
                              "Total: ₹ 250.00\n"
                              "Paid: ₹ 200.00\n"
                              "Due: ₹ 50.00\n"
                              "Thank you for shopping with us!"}}));
  json message = only_message();
  EXPECT_EQ(message["status"], "sent");
  EXPECT_EQ(message["attempts"], 1);
  EXPECT_EQ(message["order_id"], checkout.body["order"]["id"]);

  // A sale uploaded by an offline terminal is announced the same way, with the store's template.
  call("PUT", "/v1/vendor/settings/whatsapp",
       {{"whatsapp_invoice_msg", "{inv_id}: {total} {total} {currency} ({customer_name}) {nope}"}},
       shop.token);
  // The template set just before uses {total} twice and a name that does not exist. Each known
  // name is replaced wherever it stands, and {nope} is left as written.
  Reply upload = call("POST", "/v1/vendor/pos/sync-offline",
                      {{"orders", json::array({ravis_sale("INV-0001-X7K-000002")})}}, shop.token);
  ASSERT_EQ(upload.body["synced"].size(), 1u) << upload.raw;
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 2; }));
  EXPECT_EQ(sink.received()[1].body["message"],
            "INV-0001-X7K-000002: 250.00 250.00 ₹ (Ravi Patil) {nope}");
}

TEST_F(MessagingTest, GatewayAwayForAWhileGetsTheMessageOnceWhenBack) {
  uint16_t port = free_port();
  use_gateway(port);
  // The sale is answered while nothing listens: delivery never holds up the checkout.
  Reply checkout =
      call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000003"), shop.token);
  ASSERT_EQ(checkout.status, 200) << checkout.raw;
  // Two attempts show that the sender came back after a failure and did not merely try once.
  ASSERT_TRUE(eventually([&] { return only_message()["attempts"].get<int>() >= 2; }));
  json waiting = only_message();
  // The list may be read while a post is under way, so both waiting states are accepted; a final
  // state here would mean it gave up or claimed a delivery.
  EXPECT_TRUE(waiting["status"] == "pending" || waiting["status"] == "sending") << waiting.dump();
  EXPECT_NE(waiting["last_error"].get<std::string>().find("No answer from the gateway"),
            std::string::npos)
      << waiting.dump();

  Sink sink;
  // Listens on the very port already saved in the settings, so the waiting message needs no change
  // to get through.
  sink.start(port);
  ASSERT_TRUE(eventually([&] { return only_message()["status"] == "sent"; }));
  let_the_sender_run();
  EXPECT_EQ(sink.received().size(), 1u);
  // The earlier failure's text is cleared on success, so a sent message shows no error.
  EXPECT_EQ(only_message()["last_error"], "");
}

// The answer decides: 400 and 401 end the message after one post, while 503 is tried again until
// the six allowed attempts are used. In each case the recorded reason must contain the gateway's
// status.
TEST_F(MessagingTest, RefusalFailsTheMessageWithItsReasonAndIsNotRetried) {
  struct Case {
    int status;
    json answer;
    int posts;          // how many times the gateway sees the message
    const char *reason; // part of the recorded reason
  };
  const Case cases[] = {
      {400, {{"error", "invalid recipient"}}, 1, "HTTP 400: {\"error\":\"invalid recipient\"}"},
      // A gateway echoing the token does not get it shown in the store's message list.
      {401,
       {{"error", "bad token tok-gateway-77"}},
       1,
       "HTTP 401: {\"error\":\"bad token [token]\"}"},
      {503, {{"error", "busy"}}, 6, "Gave up after 6 attempts. The gateway answered HTTP 503"},
  };
  // Gives invoices ending in 000010, 000011 and 000012. A repeated number would count as the same
  // sale and queue no new message.
  int sale_number = 10;
  for (const Case &c : cases) {
    // A new gateway on its own port for each case keeps the post counts apart.
    Sink sink(c.status, c.answer);
    uint16_t port = free_port();
    sink.start(port);
    use_gateway(port);
    std::string invoice = "INV-0001-01-0000" + std::to_string(sale_number++);
    ASSERT_EQ(call("POST", "/v1/vendor/pos/checkout", ravis_sale(invoice), shop.token).status, 200);
    json failed;
    ASSERT_TRUE(eventually([&] {
      // Reads the first entry, so the loop depends on the newest message being listed first. The
      // matching copy is kept for the checks below.
      failed = messages()[0];
      return failed["status"] == "failed";
    })) << c.status;
    // Leaves time for a retry that should not happen before the posts are counted.
    let_the_sender_run();
    EXPECT_EQ(sink.received().size(), static_cast<size_t>(c.posts)) << c.status;
    EXPECT_EQ(failed["attempts"], c.posts);
    EXPECT_NE(failed["last_error"].get<std::string>().find(c.reason), std::string::npos)
        << failed.dump();
  }
}

TEST_F(MessagingTest, MessageLeftMidPostIsPostedAgainAfterARestart) {
  Sink sink;
  uint16_t port = free_port();
  sink.start(port);
  // Stopped before the sale, so that the message stays untouched until the test claims it by hand.
  sender_->stop();
  use_gateway(port);
  ASSERT_EQ(
      call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000040"), shop.token).status,
      200);
  // What a sender stopped between taking the message and recording the answer leaves behind.
  int64_t id = only_message()["id"];
  // Claiming moves the message to sending and counts as an attempt, though nothing is posted.
  ASSERT_TRUE(
      db_->write([&](storage::Connection &c) { return storage::claim_outbox_message(c, id); }));
  EXPECT_EQ(only_message()["status"], "sending");

  start_sender();
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 1; }));
  let_the_sender_run();
  EXPECT_EQ(sink.received().size(), 1u);
  EXPECT_EQ(only_message()["status"], "sent");
  // One attempt from the claim by hand and one from the real post, while the gateway saw only the
  // second.
  EXPECT_EQ(only_message()["attempts"], 2);
}

// The whole service: a message queued while the gateway is away outlives a SIGKILL and goes out
// once when the service is back; the gateway's token never reaches the service's log.
TEST_F(MessagingTest, KilledServiceSendsWhatItQueuedOnceAfterItsRestart) {
  // Differs from the token in the other tests, so finding it in the log could only come from this
  // service.
  const std::string token = "tok-process-NeverLogged";
  uint16_t port = free_port();
  // A database of its own: the fixture's sender works on another one, so only the started process
  // can deliver this message.
  std::string db_path = new_database(dir_, "process.db");
  auto log_path = dir_ / "process.log";
  auto cloud = std::make_unique<CloudProcess>(db_path, log_path);
  ASSERT_TRUE(cloud->running()) << cloud->log();
  const std::string owner =
      register_store("restart@shop.test", "Rahman Store", cloud->base_url()).token;
  ASSERT_FALSE(owner.empty());
  // Reads the process variable at each call, so after the restart the same helper addresses the
  // new process.
  auto api = [&](const std::string &path) { return cloud->base_url() + path; };
  int64_t dal = call("POST", api("/v1/vendor/products"),
                     {{"name", "Toor Dal"}, {"price", 125}, {"stock", 50}}, owner)
                    .body["product"]["id"];
  ASSERT_EQ(call("PUT", api("/v1/vendor/settings/whatsapp"),
                 {{"whatsapp_enabled", true},
                  {"whatsapp_provider", "cloud_api"},
                  {"whatsapp_api_url", "http://127.0.0.1:" + std::to_string(port) + "/send"},
                  {"whatsapp_api_token", token}},
                 owner)
                .status,
            200);
  ASSERT_EQ(
      call("POST", api("/v1/vendor/pos/checkout"), ravis_sale("INV-0002-01-000001", dal), owner)
          .status,
      200);
  auto listed = [&] {
    return call("GET", api("/v1/vendor/settings/whatsapp/messages"), nullptr, owner)
        .body["messages"];
  };
  // Waits until an attempt has failed and the message is pending again, so the kill is aimed at
  // the time between posts, when the queue alone holds the message.
  ASSERT_TRUE(eventually([&] {
    json list = listed();
    return list.size() == 1 && list[0]["attempts"].get<int>() >= 1 &&
           list[0]["status"] == "pending";
  }));

  // The kill comes before the gateway starts; the other way round, the first process could deliver
  // and the restart would prove nothing.
  cloud->kill_hard();
  Sink sink;
  sink.start(port);
  cloud = std::make_unique<CloudProcess>(db_path, log_path);
  ASSERT_TRUE(cloud->running()) << cloud->log();
  // Allows 30 seconds, as the process does not run with the short retry times of the fixture's
  // sender.
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 1; }, 30s));
  let_the_sender_run();
  EXPECT_EQ(sink.received().size(), 1u);
  EXPECT_EQ(sink.received()[0].authorization, "Bearer " + token);
  EXPECT_EQ(listed()[0]["status"], "sent");
  EXPECT_EQ(cloud->log().find(token), std::string::npos);
}

TEST_F(MessagingTest, WebMethodHandsTheFilledReceiptAsAChatLinkAndQueuesNothing) {
  // Nothing listens on this port, and nothing needs to: with the web method the link is handed to
  // the caller.
  use_gateway(free_port(), "web");
  Reply checkout =
      call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000020"), shop.token);
  ASSERT_EQ(checkout.status, 200) << checkout.raw;
  std::string text = "\U0001F9FE *INVOICE #INV-0001-01-000020* from *Rahman Store*\n"
                     "Date: 2026-03-14\nTotal: ₹ 250.00\nPaid: ₹ 200.00\nDue: ₹ 50.00\n"
                     "Thank you for shopping with us!";
  // The expected text goes through the service's own encoder, so this checks the wording and the
  // number in the link, not the encoding itself.
  EXPECT_EQ(checkout.body["whatsapp_url"],
            "https://chat.example/919876543210?text=" + api::messages::uri_encode(text));
  let_the_sender_run();
  // An empty list shows that no message was stored, not just that none arrived.
  EXPECT_EQ(messages().size(), 0u);
}

TEST_F(MessagingTest, DueReminderIsSentWhenAskedFor) {
  Sink sink;
  uint16_t port = free_port();
  sink.start(port);
  use_gateway(port);
  call("POST", "/v1/vendor/pos/checkout", ravis_sale("INV-0001-01-000030"), shop.token);
  // The receipt has to arrive first, so that the reminder is certain to be the second request.
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 1; }));
  // The sale named its customer only by name and phone, so the id is taken from the message it
  // queued.
  int64_t customer = only_message()["customer_id"].get<int64_t>();
  // Set before asking, because the reminder's text includes this id.
  call("PUT", "/v1/vendor/settings/gateway", {{"upi_id", "rahman@okbank"}}, shop.token);

  std::string path = "/v1/vendor/customers/" + std::to_string(customer) + "/whatsapp-reminder";
  json ask = {{"client_ref", "mut_1760000000000_remind"}};
  Reply asked = call("POST", path, ask, shop.token);
  ASSERT_EQ(asked.status, 200) << asked.raw;
  // Exactly one way is offered: queued with an empty link here, and not queued with a link once
  // the web method is chosen below.
  EXPECT_EQ(asked.body["queued"], true);
  EXPECT_EQ(asked.body["whatsapp_url"], "");
  // A terminal repeating the request under its reference does not send a second reminder.
  EXPECT_EQ(call("POST", path, ask, shop.token).status, 200);
  // One receipt and one reminder. A reminder queued by the repeated request would make a third
  // during the extra wait.
  ASSERT_TRUE(eventually([&] { return sink.received().size() == 2; }));
  let_the_sender_run();
  ASSERT_EQ(sink.received().size(), 2u);
  EXPECT_EQ(sink.received()[1].body,
            json({{"to", "919876543210"},
                  {"message", "\U0001F514 *PAYMENT REMINDER*\n"
                              "Dear Ravi Patil, you have a pending balance of *₹ 50.00* at "
                              "Rahman Store.\n"
                              "Please clear via UPI: rahman@okbank. Thank you!"}}));

  use_gateway(port, "web");
  // Sent without the reference used earlier, since that one would bring back the kept answer from
  // before the change of method.
  Reply link = call("POST", path, nullptr, shop.token);
  EXPECT_EQ(link.body["queued"], false);
  EXPECT_EQ(link.body["whatsapp_url"].get<std::string>().rfind(
                "https://chat.example/919876543210?text=", 0),
            0u);
}

// Compares the service's built-in texts with a shared case file, so a change of wording on one
// side alone fails here. If the file cannot be opened, parsing the empty stream throws and the
// test fails too.
TEST_F(MessagingTest, DefaultTemplatesAreTheOnesThePageShows) {
  std::ifstream file(std::string(VESK_TEST_CASES_DIR) + "/whatsapp_templates.json");
  json shared = json::parse(file);
  EXPECT_EQ(shared["invoice"], api::messages::kDefaultInvoiceTemplate);
  EXPECT_EQ(shared["reminder"], api::messages::kDefaultReminderTemplate);
}

} // namespace
} // namespace vesk::cloud::testing
