// Products, categories and brands over real sockets. The list filters and product checks come
// from the case table the local API emulator's tests read too (tests/cases/products.json).
#include <cctype>
#include <cstdio>
#include <fstream>
#include <regex>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

// The path is one string literal joined at compile time from the VESK_TEST_CASES_DIR macro. A file
// that cannot be opened leaves nothing to parse, so json::parse throws and the test that asked for
// the cases fails at once instead of passing with no cases.
json read_cases() {
  std::ifstream file(VESK_TEST_CASES_DIR "/products.json");
  return json::parse(file);
}

class CatalogueTest : public CloudTest {
protected:
  // The base SetUp must run first, because registering the shop is already a request to the
  // running server. Each test gets its own database, so the same owner e-mail can be registered
  // again in the next test.
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  // A null `as` means the fixture's own shop. The products are copied out of the reply before that
  // temporary goes away. An answer object without "products" gives null, whose size is 0.
  json list(const std::string &query = "", const StoreAccount *as = nullptr) {
    return call("GET", "/v1/vendor/products" + query, nullptr, (as ? *as : shop).token)
        .body["products"];
  }
  // Signs in a staff member of the shop with a PIN and answers the token.
  std::string staff_token() {
    // The PIN sign-in below needs this staff member to exist first: it sends only the PIN and the
    // store id, so 4321 must match the one set here.
    call(
        "POST", "/v1/vendor/staffs",
        {{"name", "Ravi"}, {"email", "ravi@shop.test"}, {"password", "ravi-pass"}, {"pin", "4321"}},
        shop.token);
    return call("POST", "/v1/auth/verify-pin", {{"pin", "4321"}, {"store_id", shop.store_id}})
        .body["token"];
  }
  StoreAccount shop;
};

// Every byte but letters, digits and -_.~ written as %XX.
std::string query_escaped(const std::string &text) {
  std::string out;
  // The bytes are read as unsigned because std::isalnum is undefined for negative values, which
  // bytes of UTF-8 text above 127 would be where char is signed. A space becomes %20, and a
  // two-byte letter such as C3 A9 becomes %C3%A9.
  for (unsigned char ch : text) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      // Room for the percent sign, two hex digits and the closing null that snprintf writes.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      out += hex;
    }
  }
  return out;
}

// The case fixture made through the API: name -> id for categories, brands and products.
struct Fixture {
  std::map<std::string, int64_t> categories, brands, products;
};

// Runs in three stages that depend on each other: categories and brands are created first, then
// products that refer to them by id, then the list and write cases. The case table knows only
// names, so `ids` turns each name into the id this run's server gave out.
TEST_F(CatalogueTest, AnswersTheSharedCaseTable) {
  json cases = read_cases();
  Fixture ids;
  for (const auto &[kind, target] :
       {std::pair{"categories", &ids.categories}, std::pair{"brands", &ids.brands}}) {
    // The reply wraps the new record under the singular name, so "categories" is read back from
    // body["category"].
    std::string singular = std::string(kind) == "categories" ? "category" : "brand";
    for (const std::string name : cases[kind]) {
      Reply made = call("POST", std::string("/v1/vendor/") + kind, {{"name", name}}, shop.token);
      ASSERT_EQ(made.status, 201) << made.raw;
      (*target)[name] = made.body[singular]["id"];
    }
  }
  // Taken by value because the ids are added to it before sending. A product without a category or
  // brand sends an empty string for that id.
  for (json fields : cases["products"]) {
    fields["category_id"] =
        fields.contains("category") ? json(ids.categories[fields["category"]]) : json("");
    fields["brand_id"] = fields.contains("brand") ? json(ids.brands[fields["brand"]]) : json("");
    ids.products[fields["name"]] = add_product(shop, fields);
  }

  for (const json &c : cases["lists"]) {
    SCOPED_TRACE(c["why"].get<std::string>());
    const json &f = c["filters"];
    std::string query;
    // The first filter is joined with "?" and later ones with "&", so a search and a brand give
    // "?search=tea&brand_id=3". Values are not escaped here; the free-text search is escaped by
    // its caller.
    auto add = [&](const std::string &key, const std::string &value) {
      query += (query.empty() ? "?" : "&") + key + "=" + value;
    };
    if (f.contains("search"))
      add("search", query_escaped(f["search"]));
    if (f.contains("category"))
      add("category_id", std::to_string(ids.categories[f["category"]]));
    if (f.contains("brand"))
      add("brand_id", std::to_string(ids.brands[f["brand"]]));
    if (f.contains("low_stock"))
      add("low_stock", f["low_stock"]);
    std::vector<std::string> names;
    for (const json &p : list(query))
      names.push_back(p["name"]);
    // Vectors compare element by element, so the case fixes the order of the list as well as its
    // contents.
    EXPECT_EQ(names, c["names"].get<std::vector<std::string>>());
  }

  for (const json &w : cases["writes"]) {
    SCOPED_TRACE(w["why"].get<std::string>());
    // Only a PUT addresses an existing product, found through the case's "target" name; other
    // methods go to the collection path.
    std::string path = w["method"] == "PUT"
                           ? "/v1/vendor/products/" + std::to_string(ids.products[w["target"]])
                           : std::string("/v1/vendor/products");
    Reply reply = call(w["method"], path, w["body"], shop.token);
    EXPECT_EQ(reply.status, w["status"]) << reply.raw;
    if (w.contains("errors")) {
      EXPECT_EQ(reply.body["errors"], w["errors"]);
      // The message repeats the first error of the first field. nlohmann::json keeps object keys
      // sorted, so with errors for "name" and "barcode" it is the barcode's.
      EXPECT_EQ(reply.body["message"], w["errors"].begin()->at(0));
    }
    // Held in a variable: items() only refers to the object it walks.
    const json expected = w.value("product", json::object());
    // Only the fields the case names are compared, and a case without "product" compares none.
    for (const auto &[field, value] : expected.items())
      EXPECT_EQ(reply.body["product"][field], value) << field;
  }
}

TEST_F(CatalogueTest, ProductWithoutCodesGetsATwelveDigitBarcode) {
  Reply made = call("POST", "/v1/vendor/products",
                    {{"name", " Quick Item "},
                     {"price", "12.50"},
                     {"cost_price", ""},
                     {"stock", "3"},
                     {"unit", ""},
                     {"tax_percent", "5"},
                     {"status", "Active"}},
                    shop.token);
  ASSERT_EQ(made.status, 201) << made.raw;
  const json &p = made.body["product"];
  // The first digit may not be 0, so the barcode keeps twelve digits even when read as a number.
  EXPECT_TRUE(std::regex_match(p["barcode"].get<std::string>(), std::regex("[1-9][0-9]{11}")));
  // The stock was sent as the string "3" and comes back as a number.
  EXPECT_EQ(p["stock"], 3);

  // A given SKU is kept and no barcode is invented.
  Reply with_sku = call("POST", "/v1/vendor/products",
                        {{"name", "B"}, {"price", 1}, {"sku", "SKU-9"}}, shop.token);
  EXPECT_EQ(with_sku.body["product"]["barcode"], "");
}

// The same product body is sent to two stores, then its barcode is repeated within the first. The
// other store's 201 shows that the check looks at one store at a time.
TEST_F(CatalogueTest, BarcodesAreUniqueWithinAStoreOnly) {
  StoreAccount other = register_store("owner@other.test", "Other Shop");
  json tea = {{"name", "Tea"}, {"price", 5}, {"barcode", "8901234567890"}};
  add_product(shop, tea);
  Reply elsewhere = call("POST", "/v1/vendor/products", tea, other.token);
  EXPECT_EQ(elsewhere.status, 201) << elsewhere.raw;

  Reply again =
      call("POST", "/v1/vendor/products",
           {{"name", "Tea copy"}, {"price", 5}, {"barcode", "8901234567890"}}, shop.token);
  EXPECT_EQ(again.status, 422);
  EXPECT_EQ(again.body["errors"]["barcode"][0],
            "The barcode 8901234567890 is already used by \"Tea\".");
  // One product in each list: the refused copy left nothing behind, and neither store sees the
  // other's.
  EXPECT_EQ(list().size(), 1u);
  EXPECT_EQ(list("", &other).size(), 1u);
}

// The steps share one product and build on each other, so their order matters: full update, stock
// change, refused delete, delete, repeated delete.
TEST_F(CatalogueTest, UpdateStockAndDelete) {
  int64_t id = add_product(shop, {{"name", "Tea"}, {"price", 10}, {"stock", 5}, {"sku", "T-1"}});
  std::string path = "/v1/vendor/products/" + std::to_string(id);
  Reply updated = call("PUT", path,
                       {{"name", "Green Tea"},
                        {"category_id", ""},
                        {"brand_id", ""},
                        {"sku", "T-1"},
                        {"barcode", ""},
                        {"price", "11"},
                        {"cost_price", "7"},
                        {"unit", "বস্তা"},
                        {"tax_percent", "5"},
                        {"hsn_code", "0902"},
                        {"stock", "8"},
                        {"status", "Active"}},
                       shop.token);
  ASSERT_EQ(updated.status, 200) << updated.raw;
  EXPECT_EQ(updated.body["product"]["name"], "Green Tea");
  EXPECT_EQ(updated.body["product"]["unit"], "বস্তা");
  EXPECT_EQ(updated.body["product"]["stock"], 8);

  Reply stock = call("PATCH", path + "/stock", {{"stock", 42}}, shop.token);
  EXPECT_EQ(stock.body["product"]["stock"], 42);

  // Only the store's administrator deletes products.
  Reply by_staff = call("DELETE", path, nullptr, staff_token());
  EXPECT_EQ(by_staff.status, 403);
  EXPECT_EQ(by_staff.body["message"], "Only the store's administrator may do this.");
  // The 200 also shows that the refused staff request left the product in place, and the 404 after
  // it that this one removed it.
  EXPECT_EQ(call("DELETE", path, nullptr, shop.token).status, 200);
  EXPECT_EQ(call("DELETE", path, nullptr, shop.token).status, 404);
  EXPECT_TRUE(list().empty());
}

TEST_F(CatalogueTest, CategoriesAndBrandsCountTheirProductsAndLeaveThemWhenDeleted) {
  // Both kinds pass through the same steps in the same store, so each round has to remove its
  // products before the next one counts them.
  for (const std::string kind : {"categories", "brands"}) {
    SCOPED_TRACE(kind);
    // Used as the key in replies, as the stem of the product's field ("category" gives
    // "category_id") and in the expected messages.
    std::string singular = kind == "categories" ? "category" : "brand";
    std::string title = kind == "categories" ? "Category" : "Brand";
    std::string base = "/v1/vendor/" + kind;
    EXPECT_EQ(call("POST", base, {{"name", "  "}}, shop.token).status, 422);
    Reply made = call("POST", base, {{"name", "Snacks"}, {"description", "Crisps"}}, shop.token);
    ASSERT_EQ(made.status, 201);
    int64_t id = made.body[singular]["id"];
    // Never linked to a product, it covers the zero count and the shorter message on deletion.
    Reply empty = call("POST", base, {{"name", "Unused"}}, shop.token);
    for (const char *name : {"Chips", "Nuts"})
      add_product(shop, {{"name", name}, {"price", 2}, {singular + "_id", id}});

    json listed = call("GET", base, nullptr, shop.token).body[kind];
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["name"], "Snacks");
    EXPECT_EQ(listed[0]["products_count"], 2);
    EXPECT_EQ(listed[1]["products_count"], 0);

    Reply removed = call("DELETE", base + "/" + std::to_string(id), nullptr, shop.token);
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(removed.body["products_unlinked"], 2);
    // For categories this reads "Category deleted successfully. 2 products no longer have a
    // category."
    EXPECT_EQ(removed.body["message"],
              title + " deleted successfully. 2 products no longer have a " + singular + ".");
    Reply unused =
        call("DELETE", base + "/" + std::to_string(empty.body[singular]["id"].get<int64_t>()),
             nullptr, shop.token);
    EXPECT_EQ(unused.body["message"], title + " deleted successfully");
    EXPECT_EQ(unused.body["products_unlinked"], 0);

    // The products stay, without the deleted classification.
    for (const json &p : list("?search=%20Chips"))
      EXPECT_EQ(p[singular + "_id"], "");
    EXPECT_EQ(list().size(), 2u);
    // list() is called once, before the first pass, so deleting products does not disturb the
    // loop.
    for (const json &p : list())
      call("DELETE", "/v1/vendor/products/" + std::to_string(p["id"].get<int64_t>()), nullptr,
           shop.token);
  }
}

} // namespace
} // namespace vesk::cloud::testing
