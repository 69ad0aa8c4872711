// The whole process: a SIGKILL in the middle of a stream of sales loses no acknowledged sale and
// doubles none; the files it creates are its user's alone.
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "cloud_fixture.h"
#include "cloud_process.h"
#include "test_database.h"

namespace vesk::cloud::testing {
namespace {

// Starts vesk-cloud as a separate process and checks what survives a hard kill and which
// permissions its files get. In the kill test five client threads send sales and note each one in
// a shared map under a mutex, while atomics count the acknowledged sales and tell the threads to
// stop. The process is then killed, started again on the same database and sent every noted sale
// once more. Orders, stock, dues and cash must each agree with the map.
class DurabilityTest : public CloudTest {};

// One sale of the stream; every third is part paid and put on the customer's account.
json stream_sale(const std::string &invoice, int n, int64_t product, int64_t customer) {
  json extra = json::object();
  // 4 paid and 6 due make up the total of 10, so the stream moves both the drawer and the
  // customer's dues.
  if (n % 3 == 0)
    extra = {{"paid", 4}, {"due", 6}, {"customer_id", customer}};
  return sale(invoice, 10, json::array({json::array({product, 1, 10})}), extra);
}

TEST_F(DurabilityTest, KilledMidStreamKeepsEveryAcknowledgedSaleExactlyOnce) {
  std::string db_path = new_database(dir_, "process.db");
  auto cloud = std::make_unique<CloudProcess>(db_path, dir_ / "cloud.log");
  ASSERT_TRUE(cloud->running()) << cloud->log();
  std::string api = cloud->base_url();
  // Passing `api` registers the store with the separate process, not with the fixture's own
  // service.
  std::string token = register_store("kill@shop.test", "Kill Test", api).token;
  ASSERT_FALSE(token.empty());
  int64_t product = call("POST", api + "/v1/vendor/products",
                         {{"name", "Tea"}, {"price", 10}, {"stock", 100000}}, token)
                        .body["product"]["id"];
  int64_t customer =
      call("POST", api + "/v1/vendor/customers", {{"name", "Asha"}}, token).body["customer"]["id"];

  // Sales sent by four checkout clients and one uploading client; each remembers what the cloud
  // acknowledged and what got no answer.
  std::mutex mutex;
  std::map<std::string, json> sent;
  std::atomic<int> acknowledged{0};
  std::atomic<bool> down{false};
  auto checkout_client = [&](int client) {
    for (int n = 0; !down; ++n) {
      std::string invoice = "INV-KILL-C" + std::to_string(client) + "-" + std::to_string(n);
      json order = stream_sale(invoice, n, product, customer);
      {
        std::lock_guard lock(mutex);
        // Noted before sending: a sale may be stored although its answer is lost, and it must be
        // in the map for the final counts to agree. The lock ends before the request, so the
        // clients' requests can overlap.
        sent[invoice] = order;
      }
      auto r = try_send("POST", api + "/v1/vendor/pos/checkout", order.dump(), token);
      // No answer means that the outcome is unknown. The client stops, and the sale stays in the
      // map to be sent again after the restart.
      if (!r)
        return;
      ASSERT_EQ(r->status, 200) << r->raw;
      ++acknowledged;
    }
  };
  auto upload_client = [&] {
    for (int batch = 0; !down; ++batch) {
      json orders = json::array();
      // k starts again at 0 in each batch, so sales 0 and 3 of every five are part paid.
      for (int k = 0; k < 5; ++k) {
        std::string invoice = "INV-KILL-U" + std::to_string(batch) + "-" + std::to_string(k);
        orders.push_back(stream_sale(invoice, k, product, customer));
        std::lock_guard lock(mutex);
        sent[invoice] = orders.back();
      }
      auto r = try_send("POST", api + "/v1/vendor/pos/sync-offline",
                        json{{"orders", orders}}.dump(), token);
      if (!r)
        return;
      ASSERT_EQ(r->body["synced"].size(), 5u) << r->raw;
      acknowledged += 5;
    }
  };
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back(checkout_client, i);
  clients.emplace_back(upload_client);
  // Kill once the stream is well under way, whatever is in flight at that moment.
  while (acknowledged < 150)
    std::this_thread::yield();
  // Killing comes before setting `down`; in the reverse order the clients could finish by
  // themselves and leave nothing in flight to interrupt.
  cloud->kill_hard();
  down = true;
  // After the join no thread touches `sent` or `api`, so the code below can read the one without
  // the lock and change the other, which the clients capture by reference.
  for (auto &t : clients)
    t.join();

  cloud = std::make_unique<CloudProcess>(db_path, dir_ / "cloud.log");
  ASSERT_TRUE(cloud->running()) << cloud->log();
  api = cloud->base_url();
  // As terminals do, everything is sent again: what was stored before the kill is recognised.
  for (auto &[invoice, order] : sent)
    ASSERT_EQ(call("POST", api + "/v1/vendor/pos/checkout", order, token).status, 200) << invoice;

  std::map<std::string, int> stored;
  for (int page = 1;; ++page) {
    json orders = call("GET", api + "/v1/vendor/orders?per_page=1000&page=" + std::to_string(page),
                       nullptr, token)
                      .body["orders"];
    for (const json &o : orders["data"])
      ++stored[o["client_inv_id"].get<std::string>()];
    // A page with fewer than 1000 orders is the last. With exactly 1000 orders in all, one more,
    // empty page is fetched.
    if (orders["data"].size() < 1000)
      break;
  }
  // Sums are kept in whole hundredths, so 6 counts as 600 and adding many amounts gathers no
  // floating-point error.
  int64_t due = 0, cash = 0;
  for (auto &[invoice, order] : sent) {
    // Looking up a missing invoice adds it with a count of 0, which fails here. The size
    // comparison after the loop catches stored invoices that were never sent.
    EXPECT_EQ(stored[invoice], 1) << invoice;
    due += std::llround(order["due"].get<double>() * 100);
    cash += std::llround(order["paid"].get<double>() * 100);
  }
  EXPECT_EQ(stored.size(), sent.size());
  json stock = call("GET", api + "/v1/vendor/products", nullptr, token).body["products"][0];
  // Each sale takes one unit, so a sale applied twice to the stock shows up here even if its order
  // is listed once.
  EXPECT_EQ(stock["stock"].get<double>(), 100000.0 - static_cast<double>(sent.size()));
  json metrics = call("GET", api + "/v1/vendor/dashboard", nullptr, token).body["metrics"];
  EXPECT_EQ(std::llround(metrics["total_dues"].get<double>() * 100), due);
  EXPECT_EQ(std::llround(metrics["current_balance"].get<double>() * 100), cash);
}

TEST_F(DurabilityTest, FilesAreOwnerOnlyAndAnOpenKeyFileIsRefused) {
  auto data = dir_ / "data";
  {
    CloudProcess cloud((data / "cloud.db").string(), dir_ / "cloud.log");
    ASSERT_TRUE(cloud.running()) << cloud.log();
  }
  auto mode = [](const std::filesystem::path &p) {
    struct stat info {};
    stat(p.c_str(), &info);
    // The mask drops the file type bits and leaves the permissions.
    return info.st_mode & 0777;
  };
  // The test does not create this directory itself, so its mode is the one the process gave it.
  EXPECT_EQ(mode(data), 0700u);
  EXPECT_EQ(mode(data / "cloud.db"), 0600u);
  EXPECT_EQ(mode(data / "cloud.db.key"), 0600u);

  // 0644 lets group and others read the key, which must make the next start fail.
  chmod((data / "cloud.db.key").c_str(), 0644);
  CloudProcess refused((data / "cloud.db").string(), dir_ / "refused.log");
  EXPECT_FALSE(refused.running());
  // Exit status 1 shows that the process stopped by itself; -1 would mean that it did not.
  EXPECT_EQ(refused.start_failure(), 1);
  EXPECT_NE(refused.log().find("chmod 600"), std::string::npos) << refused.log();
}

} // namespace
} // namespace vesk::cloud::testing
