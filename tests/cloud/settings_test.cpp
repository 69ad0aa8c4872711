// The store record: whole-form save, payment details with a write-only secret, UPI text.
#include "cloud_fixture.h"
#include "security/secret_box.h"
#include "storage/stores.h"

namespace vesk::cloud::testing {
namespace {

class SettingsTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  StoreAccount shop;
};

// Saves a full form, reads it back in a separate call, then sends forms with one bad value each.
TEST_F(SettingsTest, WholeFormSaveIsReturnedAndKept) {
  json form = {{"name", "Metro Mart"},
               {"email", "hello@metro.test"},
               {"phone", "1"},
               {"address", "Main Rd"},
               {"currency", " ৳ "},
               {"vat_percent", "5"},
               {"default_theme", "csharp"},
               {"print_format", "tally_half_a4"},
               {"pos_quick_add_item", true},
               {"thermal_settings", {{"paper_width", 80}}},
               {"receipt_header", "Welcome"},
               {"receipt_footer", "Bye"},
               {"gst_number", "22AAAAA0000A1Z5"},
               {"bank_name", "Bank"},
               {"bank_account_no", "123"},
               {"bank_ifsc", "IFSC0001"},
               {"bank_branch", ""}};
  Reply r = call("PUT", "/v1/vendor/settings", form, shop.token);
  ASSERT_EQ(r.status, 200) << r.raw;
  // Read again instead of taken from the save's reply, so the checks show what was stored and not
  // an echo of the form.
  json store = call("GET", "/v1/vendor/settings", nullptr, shop.token).body["store"];
  EXPECT_EQ(store["name"], "Metro Mart");
  // The form sent the sign with a space on either side; the stored value is trimmed.
  EXPECT_EQ(store["currency"], "৳");
  // Sent as the text "5" and returned as a number.
  EXPECT_EQ(store["vat_percent"], 5);
  EXPECT_EQ(store["pos_quick_add_item"], true);
  EXPECT_EQ(store["thermal_settings"]["paper_width"], 80);
  EXPECT_EQ(store["print_format"], "tally_half_a4");

  // A form to refuse and the field that must appear among its errors.
  struct Case {
    json body;
    const char *field;
  };
  // The last three forms also leave out the name, so the reply may list further errors; the loop
  // checks only that the expected field is one of them.
  const Case cases[] = {{{{"name", ""}}, "name"},
                        {{{"print_format", "a3"}}, "print_format"},
                        {{{"email", "nope"}}, "email"},
                        {{{"vat_percent", "lots"}}, "vat_percent"}};
  for (const Case &c : cases) {
    Reply bad = call("PUT", "/v1/vendor/settings", c.body, shop.token);
    EXPECT_EQ(bad.status, 422) << c.field;
    EXPECT_TRUE(bad.body["errors"].contains(c.field)) << bad.raw;
  }
}

TEST_F(SettingsTest, GatewaySecretIsNeverReturnedAndAnEmptyOneKeepsIt) {
  json payment = {{"upi_id", "shop@okaxis"},
                  {"upi_name", "Shop & Co"},
                  {"gateway_provider", "razorpay"},
                  {"gateway_key", "rzp_live_key"},
                  {"gateway_secret", "very-secret"}};
  Reply saved = call("PUT", "/v1/vendor/settings/gateway", payment, shop.token);
  ASSERT_EQ(saved.status, 200) << saved.raw;
  // The raw text is searched, so the secret would be found under whatever key it appeared.
  EXPECT_EQ(saved.raw.find("very-secret"), std::string::npos);
  EXPECT_EQ(saved.body["store"]["gateway_secret"], "");
  // The secret itself comes back empty, so this flag is how a caller learns that one is stored.
  EXPECT_EQ(saved.body["store"]["gateway_secret_set"], true);

  // The key changes in the same save, which shows below that the save took effect while the empty
  // secret left the old one in place.
  payment["gateway_secret"] = "";
  payment["gateway_key"] = "rzp_live_other";
  call("PUT", "/v1/vendor/settings/gateway", payment, shop.token);
  for (const char *path : {"/v1/auth/me", "/v1/vendor/settings"}) {
    Reply r = call("GET", path, nullptr, shop.token);
    EXPECT_EQ(r.raw.find("very-secret"), std::string::npos);
    EXPECT_EQ(r.body["store"]["gateway_secret_set"], true);
    EXPECT_EQ(r.body["store"]["gateway_key"], "rzp_live_other");
  }
  // Stored sealed: not readable in the database file, but recoverable with the service's key.
  auto conn = db_->connection();
  auto stored = storage::find_store(*conn, shop.store_id);
  ASSERT_TRUE(stored.has_value());
  // The secrets field holds JSON text, with the sealed value under the name used in the form.
  std::string sealed = json::parse(stored->secrets).value("gateway_secret", "");
  EXPECT_EQ(sealed.find("very-secret"), std::string::npos);
  // The key is loaded from its file next to the database, independently of the running service, so
  // the sealed value can be opened by whoever holds that file.
  auto box = security::SecretBox::load((dir_ / "cloud.db.key").string());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->open(sealed), "very-secret");
  auto other = security::SecretBox::load((dir_ / "other.key").string());
  // With a different key, opening yields no value instead of wrong text.
  EXPECT_FALSE(other->open(sealed).has_value());

  EXPECT_EQ(
      call("PUT", "/v1/vendor/settings/gateway", {{"upi_id", "no-at-sign"}}, shop.token).status,
      422);
  EXPECT_EQ(call("PUT", "/v1/vendor/settings/gateway", {{"gateway_provider", "stripe"}}, shop.token)
                .status,
            422);
}

TEST_F(SettingsTest, UpiPayloadFollowsTheStoresPayee) {
  // With no payee saved, a valid amount still gives an empty URI and not an error.
  Reply none =
      call("GET", "/v1/vendor/settings/upi-payload?amount=10&invoice_no=POS", nullptr, shop.token);
  EXPECT_EQ(none.body["upi_uri"], "");
  call("PUT", "/v1/vendor/settings/gateway", {{"upi_id", "shop@okaxis"}, {"upi_name", "Shop & Co"}},
       shop.token);
  Reply r = call("GET", "/v1/vendor/settings/upi-payload?amount=249.5&invoice_no=POS", nullptr,
                 shop.token);
  // The amount 249.5 is padded to two decimals, and the payee is percent-encoded: a bare "&" in
  // "Shop & Co" would end the pn value early and start a new parameter.
  EXPECT_EQ(r.body["upi_uri"],
            "upi://pay?pa=shop%40okaxis&pn=Shop%20%26%20Co&am=249.50&cu=INR&tn=Invoice-POS");
  // The payee is set by now, so the refusal is due to the amount alone.
  EXPECT_EQ(call("GET", "/v1/vendor/settings/upi-payload?amount=abc", nullptr, shop.token).status,
            422);
}

} // namespace
} // namespace vesk::cloud::testing
