// The cloud API base URL rule and the start-up configuration.
#include <sstream>

#include "cloud_url.h"
#include "relay_fixture.h"

namespace vesk::relay::testing {
namespace {

struct UrlCase {
  std::string value;
  std::string accepted_as; // empty: refused
};

TEST(CloudApiUrl, AcceptsHttpsAndPlainHttpOnlyForLoopback) {
  const std::vector<UrlCase> cases = {
      {"https://cloud.vesk.example/api", "https://cloud.vesk.example/api"},
      {"HTTPS://cloud.vesk.example:8443/api", "HTTPS://cloud.vesk.example:8443/api"},
      {"https://cloud.vesk.example/api/", "https://cloud.vesk.example/api"},
      {"https://cloud.vesk.example", "https://cloud.vesk.example"},
      {"http://127.0.0.1:8787/api", "http://127.0.0.1:8787/api"},
      {"http://localhost:8787/api", "http://localhost:8787/api"},
      {"http://LocalHost/api", "http://LocalHost/api"},
      {"http://[::1]:8787/api", "http://[::1]:8787/api"},
      {"http://cloud.vesk.example/api", ""},
      {"http://127.0.0.2/api", ""},
      {"http://192.168.1.10:8787/api", ""},
      {"http://localhost.evil.example/api", ""},
      {"http://127.0.0.1.evil.example/api", ""},
      {"http://127.0.0.1@evil.example/api", ""},
      {"http://[::2]/api", ""},
      {"ftp://127.0.0.1/api", ""},
      {"file:///api", ""},
      {"cloud.vesk.example/api", ""},
      {"https:///api", ""},
      {"https://cloud.vesk.example/api?tenant=1", ""},
      {"https://cloud.vesk.example/api#top", ""},
      {"https://cloud vesk.example/api", ""},
      {"https://cloud.vesk.example/api\n", ""},
      {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    const auto checked = check_cloud_api_url(c.value);
    EXPECT_EQ(checked.url, c.accepted_as);
    EXPECT_EQ(checked.refusal.empty(), !c.accepted_as.empty());
  }
}

struct ConfigCase {
  const char *url;
  const char *ca_file;
  std::string base_url;
  std::string error_names; // the setting named on the one error line, empty: no output
};

TEST(RelayConfig, ResolvesTheSettingsAndReportsARefusalOnOneLine) {
  const std::string default_url = VESK_CLOUD_API_URL_DEFAULT;
  const std::vector<ConfigCase> cases = {
      {nullptr, nullptr, default_url, ""},
      {"", nullptr, default_url, ""},
      {"https://cloud.vesk.example/api", nullptr, "https://cloud.vesk.example/api", ""},
      {"http://cloud.vesk.example/api", nullptr, "", "VESK_CLOUD_API_URL"},
      {"https://user:secret-pass@cloud.vesk.example/api?x", nullptr, "", "VESK_CLOUD_API_URL"},
      {nullptr, "/nonexistent/vesk-ca.pem", default_url, "VESK_CLOUD_CA_FILE"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(unset)");
    std::ostringstream errors;
    const RelayConfig config = relay_config_from({c.url, c.ca_file}, errors);
    EXPECT_EQ(config.base_url, c.base_url);
    EXPECT_EQ(config.ca_file, "");
    const std::string output = errors.str();
    if (c.error_names.empty()) {
      EXPECT_EQ(output, "");
    } else {
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
      EXPECT_TRUE(output.starts_with(c.error_names)) << output;
      EXPECT_EQ(output.find("secret-pass"), std::string::npos) << "a credential was printed";
    }
  }
}

TEST(RelayConfig, KeepsAReadableCaFile) {
  std::ostringstream errors;
  const RelayConfig config = relay_config_from({nullptr, "/etc/hostname"}, errors);
  EXPECT_EQ(config.ca_file, "/etc/hostname");
  EXPECT_EQ(errors.str(), "");
}

TEST(RelayConfig, AcceptedLoopbackNamesReachACloudOnThisMachine) {
  TestCloud cloud; // listens on 127.0.0.1 only: "localhost" must fall back from ::1 to it
  for (std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    std::ostringstream errors;
    const RelayConfig config = relay_config_from({cloud.base_url(host).c_str(), nullptr}, errors);
    EXPECT_EQ(relay_once(config, page_request("GET", "/api/v1/auth/me")).status, 200);
  }
}

TEST(RelayConfig, RefusedUrlMakesEveryCallOffline) {
  std::ostringstream errors;
  TestCloud cloud; // would answer if the refused value were used anyway
  const RelayConfig config = relay_config_from(
      {("http://localhost.evil:" + std::to_string(cloud.port()) + "/api").c_str(), nullptr},
      errors);
  expect_offline(relay_once(config, page_request("GET", "/api/v1/auth/me")));
  EXPECT_TRUE(cloud.received().empty());
}

} // namespace
} // namespace vesk::relay::testing
