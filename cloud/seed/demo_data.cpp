/*
 * Builds the demo store from fixed lists and running numbers, without randomness, so the same
 * arguments give the same products and sales apart from the dates. Rows are written in the order
 * their ids are needed: store, owner, categories and brands, products, customers, then sales. The
 * history goes before the demo week because both move one running drawer balance, which is saved
 * at the very end.
 */
#include "seed/demo_data.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/clock.h"
#include "storage/cash.h"
#include "storage/classification.h"
#include "storage/customers.h"
#include "storage/products.h"
#include "storage/stores.h"
#include "storage/users.h"

namespace vesk::cloud::seed {

namespace {

using json = nlohmann::json;

// Runs parallel to kItems: a product of kind 1 is "Green Tea" in "Beverages", so both lists must
// keep the same length and order.
constexpr std::array kCategories{"Groceries",     "Beverages", "Snacks",     "Dairy",
                                 "Personal Care", "Household", "Stationery", "Electronics"};
constexpr std::array kBrands{"Orchard", "Sunrise", "Everyday", "Northwind", "Bluebell", "Kitewood"};
constexpr std::array kItems{"Basmati Rice", "Green Tea",   "Potato Chips", "Fresh Milk",
                            "Herbal Soap",  "Dish Liquid", "Ball Pen",     "USB Cable"};
constexpr std::array kSizes{"Small", "Regular", "Large", "Family Pack", "Mini"};
// Percent, taken in turn by product number. As 4 divides the 8 items, an item has the same rate in
// all its sizes.
constexpr std::array kTax{0.0, 5.0, 12.0, 18.0};

struct DemoCustomer {
  const char *name;
  const char *phone;
};
constexpr std::array kCustomers{
    DemoCustomer{"Asha Verma", "9876500001"}, DemoCustomer{"Rahul Nair", "9876500002"},
    DemoCustomer{"Meera Iyer", "9876500003"}, DemoCustomer{"Imran Sheikh", "9876500004"},
    DemoCustomer{"Priya Das", "9876500005"}};

// 13-digit EAN with the GS1 check digit; the body is the product's running number.
std::string ean13(int number) {
  // 12 digits and the terminator, so number may have 9 digits at most; a longer one would be cut
  // off.
  char body[13];
  std::snprintf(body, sizeof body, "890%09d", number);
  // Weights 1 and 3 alternate from the left. Number 1 gives 890000000001 and the sum 8 + 27 + 3 =
  // 38, so the check digit is 2. The outer % 10 turns 10 into 0 when the sum ends in 0.
  int sum = 0;
  for (int i = 0; i < 12; ++i)
    sum += (body[i] - '0') * (i % 2 ? 3 : 1);
  return std::string(body) + static_cast<char>('0' + (10 - sum % 10) % 10);
}

} // namespace

void write_demo_store(storage::Connection &c, const std::string &email,
                      const std::string &password_hash, int products, const DemoHistory &history) {
  std::string now = api::clock::now_iso();
  json settings = {{"pos_quick_add_item", true},    {"vat_percent", 0},
                   {"print_format", "thermal"},     {"default_theme", "web"},
                   {"upi_id", "demomart@upi"},      {"upi_name", "Demo Mart"},
                   {"receipt_header", "Demo Mart"}, {"receipt_footer", "Thank you! Visit again."},
                   {"whatsapp_enabled", true},      {"whatsapp_provider", "web"}};
  storage::Store record;
  record.name = "Demo Mart", record.email = email, record.phone = "+91 9876543210";
  record.address = "12 Market Street, Central City", record.currency = "₹";
  record.settings = settings.dump(), record.created_at = now;
  int64_t store = storage::insert_store(c, record);
  storage::User user;
  user.store_id = store, user.name = "Demo Owner", user.email = email;
  user.phone = "+91 9876543210", user.password_hash = password_hash;
  user.rank = "Admin", user.role = "Owner", user.created_at = now;
  int64_t owner = storage::insert_user(c, user);

  std::vector<int64_t> categories, brands;
  for (const char *name : kCategories)
    categories.push_back(
        storage::insert_class(c, storage::Classification::Category, store, name, "", now));
  for (const char *name : kBrands)
    brands.push_back(
        storage::insert_class(c, storage::Classification::Brand, store, name, "", now));

  // The first 12 products, the ones that get sold. Sales point into this vector, so it must not
  // grow once they are being written.
  std::vector<DemoProduct> sold;
  for (int i = 0; i < products; ++i) {
    size_t kind = i % kItems.size();
    // The size moves on after each round of items: i = 9 is "Green Tea Regular". The 40
    // combinations are used up at i = 40, which becomes "Basmati Rice Small #41".
    std::string name =
        std::string(kItems[kind]) + " " + kSizes[(i / kItems.size()) % kSizes.size()];
    if (i >= static_cast<int>(kItems.size() * kSizes.size()))
      name += " #" + std::to_string(i + 1);
    // In minor units, between 1000 and 49975, spread by the multiplier. For i = 1 it is 1000 +
    // 3700 + 25 = 4725, and the cost price 3780.
    int64_t price = 1000 + (i * 37 % 490) * 100 + (i % 4) * 25;
    double tax = kTax[i % kTax.size()];
    char sku[16];
    std::snprintf(sku, sizeof sku, "DM-%06d", i + 1);
    storage::ProductFields product;
    product.name = name, product.category_id = categories[kind];
    product.brand_id = brands[i % brands.size()], product.sku = sku, product.barcode = ean13(i + 1);
    product.price = price, product.cost_price = price * 4 / 5;
    product.tax_percent = tax, product.stock = static_cast<double>(i * 13 % 120);
    int64_t id = storage::insert_product(c, store, product, now);
    if (sold.size() < 12)
      sold.push_back({id, name, price, tax});
  }

  std::vector<DemoBuyer> buyers;
  for (const DemoCustomer &customer : kCustomers)
    buyers.push_back(
        {storage::insert_customer(c, store, {customer.name, customer.phone, "", ""}, now),
         customer.name, customer.phone});

  // Carried through the history and the week, so each cash entry continues from the one before it.
  int64_t balance = 0;
  write_demo_history(c, store, owner, sold, history, balance);

  // A week of orders, five a day, paid in turn by cash, UPI, card and on credit; the credit
  // sales go to each demo customer in turn, so several of them owe.
  static constexpr std::array kMethods{"Cash", "UPI", "Card", "Due", "Cash"};
  int serial = 0;
  // From six days ago to today, 35 orders in all. Without products there is nothing to sell, and
  // the modulo by sold.size() would divide by zero.
  for (int day = 6; day >= 0 && !sold.empty(); --day) {
    for (int k = 0; k < 5; ++k, ++serial) {
      DemoSale sale;
      sale.product = &sold[serial % sold.size()];
      sale.quantity = 1 + serial % 3;
      sale.method = kMethods[k];
      // Credit is the fourth sale of a day, so serial / 5 is the day's index and moves one buyer
      // on each day. Of the other sales those with serial % 4 == 1 name a buyer; the rest are
      // walk-ins.
      if (sale.method == "Due")
        sale.buyer = buyers[(serial / 5) % buyers.size()];
      else if (serial % 4 == 1)
        sale.buyer = buyers[serial % buyers.size()];
      sale.date = api::clock::days_ago(day);
      char inv[32], time[8];
      // The prefix differs from the history's INV-HIST, so the two runs of numbers cannot clash.
      std::snprintf(inv, sizeof inv, "INV-DEMO-%06d", 900000 + serial);
      std::snprintf(time, sizeof time, "%02d:%02d", 9 + k * 2, (serial * 7) % 60);
      sale.inv_id = inv, sale.time = time;
      write_demo_sale(c, store, owner, sale, balance);
    }
  }
  // Stored once, after the last sale, so that it equals the balance in the last cash entry.
  storage::set_drawer_balance(c, store, balance);
}
} // namespace vesk::cloud::seed
