/*
 * Prepares an operator for each test: the account is written straight into the test database, then
 * signed in through the ordinary login route, and its token and id are kept. `get` sends every
 * request with that token, while `sell` acts as the store and uses the store's token. SetUp must
 * therefore succeed before either helper is used.
 */
#include "platform_fixture.h"

#include <curl/curl.h>

#include <sstream>

#include "seed/bootstrap.h"

namespace vesk::cloud::testing {

void PlatformTest::SetUp() {
  CloudTest::SetUp();
  // A failed ASSERT in the base only returns from the base's SetUp, so without this check the code
  // would carry on without a working service.
  if (HasFatalFailure())
    return;
  std::ostringstream log;
  seed::ensure_operator(*db_, {"operator@platform.test", std::string("operator-pass")}, log);
  Reply r = call("POST", "/v1/auth/login",
                 {{"email", "operator@platform.test"}, {"password", "operator-pass"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  operator_token_ = r.body["token"];
  operator_id_ = r.body["user"]["id"];
}

Reply PlatformTest::get(const std::string &path, const json &params) {
  std::string query;
  for (auto &[key, value] : params.items()) {
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // The escaped text is allocated by libcurl and must be released with `curl_free`, which is
    // done once it has been copied into the query.
    char *escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    query += (query.empty() ? "?" : "&") + key + "=" + escaped;
    curl_free(escaped);
  }
  return call("GET", path + query, nullptr, operator_token_);
}

std::vector<int64_t> PlatformTest::ids_of(const Reply &list) {
  std::vector<int64_t> ids;
  for (const json &row : list.body.value("data", json::array()))
    ids.push_back(row["id"]);
  return ids;
}

void PlatformTest::sell(const StoreAccount &store, const std::string &invoice, double amount,
                        const std::string &method) {
  int64_t product = add_product(store, {{"name", "Item " + invoice}, {"price", amount}});
  Reply r = call("POST", "/v1/vendor/pos/checkout",
                 sale(invoice, amount, json::array({json::array({product, 1, amount})}),
                      {{"payment_method", method}}),
                 store.token);
  // A failed ASSERT ends only this helper; the calling test continues.
  ASSERT_EQ(r.status, 200) << r.raw;
}

} // namespace vesk::cloud::testing
