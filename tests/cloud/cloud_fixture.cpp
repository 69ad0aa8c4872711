/*
 * Runs the service inside the test process and sends it real HTTP requests. SetUp builds a chain
 * in which the server's callbacks call the service and the service uses the database; TearDown
 * takes it apart from the other end. Requests narrow down to one place: call turns JSON into text,
 * send_raw insists on an answer, and try_send drives libcurl, whose callbacks fill the Reply. The
 * remaining helpers make stores, products, sales and older databases for tests to start from.
 */
#include "cloud_fixture.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "security/credentials.h"
#include "security/secret_box.h"
#include "test_database.h"

namespace vesk::cloud::testing {

// libcurl may call this several times for one body, so it appends. Returning anything but the full
// byte count would make libcurl abort the transfer.
size_t append_body(char *data, size_t size, size_t count, void *out) {
  static_cast<std::string *>(out)->append(data, size * count);
  return size * count;
}

// Called once for each header line. "Content-Type: application/json" is stored as "content-type"
// with the value "application/json". The split is at the first colon, so a value may contain more
// of them. Lines without a colon, such as the status line, are skipped, and a repeated header
// keeps its last value.
size_t collect_header(char *data, size_t size, size_t count, void *out) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n") + 1);
    (*static_cast<std::map<std::string, std::string> *>(out))[name] = value;
  }
  return size * count;
}

// The order matters: open_options_ is read when the database is opened, so a test must change it
// before this runs, and the service needs an open database and finished settings before the server
// can pass it requests.
void CloudTest::SetUp() {
  ASSERT_TRUE(security::initialise());
  // The process id separates test programs running at the same time, the counter the tests within
  // one of them.
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("vesk-cloud-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir_);
  db_location_ = new_database(dir_);
  db_ = storage::open_database(db_location_, open_options_);
  api::Settings settings{"https://chat.example/", nullptr};
  auto box = security::SecretBox::load((dir_ / "cloud.db.key").string());
  ASSERT_TRUE(box.has_value());
  settings.secret_box = std::make_shared<const security::SecretBox>(*box);
  // The closure holds its own shared pointer to the clock, so moving now_ in a test changes the
  // service's time at once.
  settings.now_seconds = [now = now_] { return now->load(); };
  // Called after the defaults are filled in, so a test can replace the secret box or the clock as
  // well.
  adjust(settings);
  service_ = std::make_unique<api::Service>(*db_, settings);
  server_ = std::make_unique<http::Server>([this](http::Request &r) { return service_->handle(r); },
                                           [this](http::Request &r) { return service_->admit(r); });
  http::ServerOptions options;
  // Port 0 lets the system pick a free port; the real number is known only after start, which is
  // why base_ is built last.
  options.port = 0;
  options.threads = 4;
  // start answers a value when it fails, so an empty result is the good case.
  ASSERT_FALSE(server_->start(options).has_value());
  base_ = "http://127.0.0.1:" + std::to_string(server_->port()) + "/api";
}

// Reverse order of SetUp: the server's callbacks use service_, and the service uses the database.
// The database is closed before it is dropped and its directory removed.
void CloudTest::TearDown() {
  server_.reset();
  service_.reset();
  db_.reset();
  drop_database(db_location_);
  std::filesystem::remove_all(dir_);
}

// Hands libcurl the next piece and moves the view past it. With 20 bytes left and room for 16 it
// returns 16, then 4, then 0, and the 0 tells libcurl that the body has ended.
static size_t read_chunk(char *buffer, size_t size, size_t count, void *source) {
  auto *rest = static_cast<std::string_view *>(source);
  size_t n = std::min(size * count, rest->size());
  std::memcpy(buffer, rest->data(), n);
  rest->remove_prefix(n);
  return n;
}

std::optional<Reply> CloudTest::try_send(const std::string &method, const std::string &path,
                                         const std::string &raw, const std::string &token,
                                         bool chunked) {
  Reply reply;
  CURL *curl = curl_easy_init();
  // A path that already starts with "http" is used whole, which is how register_store reaches
  // another service.
  std::string url = path.rfind("http", 0) == 0 ? path : base_ + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_slist *headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // An empty Expect header stops libcurl from sending "Expect: 100-continue" and waiting for the
  // server before the body.
  headers = curl_slist_append(headers, "Expect:");
  if (!token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  std::string_view rest = raw;
  if (chunked) {
    headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_chunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &rest);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // These methods send a body even when it is empty, so the request carries a length of 0. Others
  // get one only when there is text to send.
  if (!chunked && (!raw.empty() || method == "POST" || method == "PUT" || method == "PATCH")) {
    // libcurl does not copy the data, so `raw` must outlive the transfer. The explicit size lets a
    // body contain null bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, raw.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(raw.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.raw);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // A status of 0 means no response arrived. If a status came before the transfer broke, the reply
  // is kept, with as much of the body as was received.
  if (rc != CURLE_OK && reply.status == 0)
    return std::nullopt;
  // Parsing without exceptions: a body that is not JSON leaves a discarded value here, and its
  // text stays in reply.raw.
  reply.body = json::parse(reply.raw, nullptr, false);
  return reply;
}

// A missing answer is recorded as a failure without stopping the test, and the caller gets an
// empty Reply with status 0.
Reply CloudTest::send_raw(const std::string &method, const std::string &path,
                          const std::string &raw, const std::string &token, bool chunked) {
  auto reply = try_send(method, path, raw, token, chunked);
  EXPECT_TRUE(reply.has_value()) << method << ' ' << path << " got no answer";
  return reply.value_or(Reply{});
}

Reply CloudTest::call(const std::string &method, const std::string &path, const json &body,
                      const std::string &token) {
  // Null sends no text and a string goes out without quotes, so a test can send malformed JSON on
  // purpose.
  std::string raw = body.is_null() ? "" : body.is_string() ? body.get<std::string>() : body.dump();
  return send_raw(method, path, raw, token);
}

StoreAccount CloudTest::register_store(const std::string &email, const std::string &company,
                                       const std::string &api) {
  Reply r = call("POST", api + "/v1/auth/register-company",
                 {{"company_name", company},
                  {"name", "Owner of " + company},
                  {"email", email},
                  {"phone", "+91 90000 00000"},
                  {"currency", "₹"},
                  {"password", "secret-123"},
                  {"password_confirmation", "secret-123"},
                  {"address", "1 Main Road"}});
  EXPECT_EQ(r.status, 201) << r.raw;
  return {r.body.value("token", ""), r.body["store"].value("id", int64_t{0}),
          r.body["user"].value("id", int64_t{0})};
}

int64_t CloudTest::add_product(const StoreAccount &store, const json &fields) {
  Reply r = call("POST", "/v1/vendor/products", fields, store.token);
  EXPECT_EQ(r.status, 201) << r.raw;
  return r.body["product"].value("id", int64_t{0});
}

// Each line is an array of id, quantity and price: [7, 2, 5.5] gives quantity 2, price 5.5 and
// total 11. `amount` is not worked out from the lines, so the caller passes a sum that suits the
// test.
json sale(const std::string &invoice, double amount, const json &lines, const json &extra) {
  json items = json::array();
  for (const json &line : lines)
    items.push_back({{"product_id", line[0]},
                     {"name", "Item"},
                     {"price", line[2]},
                     {"quantity", line[1]},
                     {"unit", "Pcs"},
                     {"tax_percent", 0},
                     {"hsn_code", ""},
                     {"discount", 0},
                     {"total", line[1].get<double>() * line[2].get<double>()}});
  json order = {{"items", items},
                {"bill_amount", amount},
                {"discount", 0},
                {"amount", amount},
                {"paid", amount},
                {"due", 0},
                {"due_amount", 0},
                {"payment_method", "Cash"},
                {"customer_id", nullptr},
                {"customer_name", "Walk-in Customer"},
                {"customer_phone", nullptr},
                {"offline_id", invoice},
                {"inv_id", invoice},
                {"id", invoice},
                {"date", "2026-03-14"},
                {"time", "10:15"}};
  // Applied last, so extra fields replace the defaults. Nothing is recalculated: changing "paid"
  // leaves "due" at 0 unless that is given too.
  for (auto &[key, value] : extra.items())
    order[key] = value;
  return order;
}

void write_old_database(const std::string &location, int version, const std::string &sql) {
  storage::OpenOptions options;
  options.migrate_up_to = version;
  // reset closes the database before the script is run on the same location.
  storage::open_database(location, options).reset();
  run_script(location, sql);
}

} // namespace vesk::cloud::testing
