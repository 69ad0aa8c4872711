// Products, categories and brands.
#include <regex>

#include "cloud_fixture.h"

namespace vesk::cloud::testing {
namespace {

class CatalogueTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    shop = register_store("owner@shop.test");
  }
  json list(const std::string &query = "") {
    return call("GET", "/v1/vendor/products" + query, nullptr, shop.token).body["products"];
  }
  StoreAccount shop;
};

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
  EXPECT_TRUE(std::regex_match(p["barcode"].get<std::string>(), std::regex("[1-9][0-9]{11}")));
  EXPECT_EQ(p["name"], "Quick Item");
  EXPECT_EQ(p["price"], 12.5);
  EXPECT_EQ(p["unit"], "Pcs");
  EXPECT_EQ(p["stock"], 3);

  // A given SKU or barcode is kept and no code is invented.
  Reply with_sku = call("POST", "/v1/vendor/products",
                        {{"name", "B"}, {"price", 1}, {"sku", "SKU-9"}}, shop.token);
  EXPECT_EQ(with_sku.body["product"]["barcode"], "");
  Reply with_code = call("POST", "/v1/vendor/products",
                         {{"name", "C"}, {"price", 1}, {"barcode", "8901234567890"}}, shop.token);
  EXPECT_EQ(with_code.body["product"]["barcode"], "8901234567890");
  Reply duplicate = call("POST", "/v1/vendor/products",
                         {{"name", "D"}, {"price", 1}, {"barcode", "8901234567890"}}, shop.token);
  EXPECT_EQ(duplicate.status, 422);
  EXPECT_TRUE(duplicate.body["errors"].contains("barcode"));
}

TEST_F(CatalogueTest, ListFiltersCombine) {
  int64_t drinks = call("POST", "/v1/vendor/categories", {{"name", "Drinks"}}, shop.token)
                       .body["category"]["id"];
  int64_t acme =
      call("POST", "/v1/vendor/brands", {{"name", "Acme"}}, shop.token).body["brand"]["id"];
  add_product(shop, {{"name", "Mouse pad"}, {"price", 5}, {"stock", 50}});
  add_product(shop,
              {{"name", "Wireless Mouse"}, {"price", 9}, {"stock", 2}, {"category_id", drinks}});
  add_product(shop, {{"name", "Mango juice"},
                     {"price", 3},
                     {"stock", 4},
                     {"category_id", drinks},
                     {"brand_id", std::to_string(acme)},
                     {"sku", "MJ-1"}});
  struct Case {
    std::string query;
    size_t count;
  };
  const Case cases[] = {
      {"", 3},
      {"?search=mouse", 2},
      {"?search=MJ-", 1},
      {"?search=mouse&category_id=" + std::to_string(drinks) + "&low_stock=1", 1},
      {"?category_id=" + std::to_string(drinks), 2},
      {"?brand_id=" + std::to_string(acme), 1},
      {"?low_stock=1", 2},
      {"?category_id=nonsense", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(list(c.query).size(), c.count);
  }
  json juice = list("?brand_id=" + std::to_string(acme))[0];
  EXPECT_EQ(juice["category"]["name"], "Drinks");
  EXPECT_EQ(juice["brand"]["name"], "Acme");
}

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
                        {"unit", "Box"},
                        {"tax_percent", "5"},
                        {"hsn_code", "0902"},
                        {"stock", "8"},
                        {"status", "Active"}},
                       shop.token);
  ASSERT_EQ(updated.status, 200) << updated.raw;
  EXPECT_EQ(updated.body["product"]["name"], "Green Tea");
  EXPECT_EQ(updated.body["product"]["hsn_code"], "0902");
  EXPECT_EQ(updated.body["product"]["stock"], 8);

  Reply stock = call("PATCH", path + "/stock", {{"stock", 42}}, shop.token);
  EXPECT_EQ(stock.body["product"]["stock"], 42);
  EXPECT_EQ(call("PATCH", path + "/stock", {{"stock", "-1"}}, shop.token).status, 422);

  EXPECT_EQ(call("DELETE", path, nullptr, shop.token).status, 200);
  EXPECT_EQ(call("DELETE", path, nullptr, shop.token).status, 404);
  EXPECT_TRUE(list().empty());
}

TEST_F(CatalogueTest, CategoriesAndBrandsCountTheirProducts) {
  for (const char *kind : {"categories", "brands"}) {
    SCOPED_TRACE(kind);
    std::string singular = std::string(kind) == "categories" ? "category" : "brand";
    std::string base = std::string("/v1/vendor/") + kind;
    EXPECT_EQ(call("POST", base, {{"name", "  "}}, shop.token).status, 422);
    Reply made = call("POST", base, {{"name", "Snacks"}, {"description", "Crisps"}}, shop.token);
    ASSERT_EQ(made.status, 201);
    int64_t id = made.body[singular]["id"];
    add_product(shop, {{"name", "Chips"}, {"price", 2}, {singular + "_id", id}});
    Reply listed = call("GET", base, nullptr, shop.token);
    EXPECT_EQ(listed.body[kind][0]["products_count"], 1);
    EXPECT_EQ(call("PUT", base + "/" + std::to_string(id), {{"name", "Savoury"}}, shop.token)
                  .body[singular]["name"],
              "Savoury");
    EXPECT_EQ(call("DELETE", base + "/" + std::to_string(id), nullptr, shop.token).status, 200);
    // The product stays, without the deleted classification.
    json chips = list("?search=Chips").back();
    EXPECT_EQ(chips[singular + "_id"], "");
  }
}

} // namespace
} // namespace vesk::cloud::testing
