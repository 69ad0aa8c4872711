#include "seed/demo_data.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/clock.h"
#include "api/input.h"

namespace vesk::cloud::seed {

namespace {

using json = nlohmann::json;

constexpr std::array kCategories{"Groceries",     "Beverages", "Snacks",     "Dairy",
                                 "Personal Care", "Household", "Stationery", "Electronics"};
constexpr std::array kBrands{"Orchard", "Sunrise", "Everyday", "Northwind", "Bluebell", "Kitewood"};
constexpr std::array kItems{"Basmati Rice", "Green Tea",   "Potato Chips", "Fresh Milk",
                            "Herbal Soap",  "Dish Liquid", "Ball Pen",     "USB Cable"};
constexpr std::array kSizes{"Small", "Regular", "Large", "Family Pack", "Mini"};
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
  char body[13];
  std::snprintf(body, sizeof body, "890%09d", number);
  int sum = 0;
  for (int i = 0; i < 12; ++i)
    sum += (body[i] - '0') * (i % 2 ? 3 : 1);
  return std::string(body) + static_cast<char>('0' + (10 - sum % 10) % 10);
}

struct DemoProduct {
  int64_t id;
  std::string name;
  double price;
  double tax;
};

} // namespace

void write_demo_store(storage::Connection &c, const std::string &email,
                      const std::string &password_hash, int products) {
  std::string now = api::clock::now_iso();
  json settings = {{"pos_quick_add_item", true},    {"vat_percent", 0},
                   {"print_format", "thermal"},     {"default_theme", "web"},
                   {"upi_id", "demomart@upi"},      {"upi_name", "Demo Mart"},
                   {"receipt_header", "Demo Mart"}, {"receipt_footer", "Thank you! Visit again."},
                   {"whatsapp_enabled", true},      {"whatsapp_provider", "web"}};
  c.run("INSERT INTO stores (name, email, phone, address, currency, settings, created_at) VALUES "
        "('Demo Mart', ?, '+91 9876543210', '12 Market Street, Central City', '₹', ?, ?)",
        {email, settings.dump(), now});
  int64_t store = c.last_insert_id();
  c.run("INSERT INTO users (store_id, name, email, phone, password_hash, rank, role, created_at) "
        "VALUES (?, 'Demo Owner', ?, '+91 9876543210', ?, 'Admin', 'Owner', ?)",
        {store, email, password_hash, now});
  int64_t owner = c.last_insert_id();

  std::vector<int64_t> categories, brands;
  for (const char *name : kCategories) {
    c.run("INSERT INTO categories (store_id, name, created_at) VALUES (?, ?, ?)",
          {store, name, now});
    categories.push_back(c.last_insert_id());
  }
  for (const char *name : kBrands) {
    c.run("INSERT INTO brands (store_id, name, created_at) VALUES (?, ?, ?)", {store, name, now});
    brands.push_back(c.last_insert_id());
  }

  std::vector<DemoProduct> sold;
  for (int i = 0; i < products; ++i) {
    size_t kind = i % kItems.size();
    std::string name =
        std::string(kItems[kind]) + " " + kSizes[(i / kItems.size()) % kSizes.size()];
    if (i >= static_cast<int>(kItems.size() * kSizes.size()))
      name += " #" + std::to_string(i + 1);
    double price = 10 + (i * 37 % 490) + (i % 4) * 0.25;
    double tax = kTax[i % kTax.size()];
    char sku[16];
    std::snprintf(sku, sizeof sku, "DM-%06d", i + 1);
    c.run("INSERT INTO products (store_id, name, category_id, brand_id, sku, barcode, price, "
          "cost_price, tax_percent, stock, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?)",
          {store, name, categories[kind], brands[i % brands.size()], sku, ean13(i + 1), price,
           api::input::cents(price * 0.8), tax, static_cast<double>(i * 13 % 120), now, now});
    if (sold.size() < 12)
      sold.push_back({c.last_insert_id(), name, price, tax});
  }

  std::vector<int64_t> customers;
  for (const DemoCustomer &customer : kCustomers) {
    c.run("INSERT INTO customers (store_id, name, phone, created_at) VALUES (?, ?, ?, ?)",
          {store, customer.name, customer.phone, now});
    customers.push_back(c.last_insert_id());
  }

  // A week of orders, five a day, paid in turn by cash, UPI, card and on credit.
  static constexpr std::array kMethods{"Cash", "UPI", "Card", "Due", "Cash"};
  double balance = 0;
  int serial = 0;
  for (int day = 6; day >= 0 && !sold.empty(); --day) {
    std::string date = api::clock::days_ago(day);
    for (int k = 0; k < 5; ++k, ++serial) {
      const DemoProduct &p = sold[serial % sold.size()];
      int quantity = 1 + serial % 3;
      double total = api::input::cents(p.price * quantity);
      double amount = api::input::cents(total * (1 + p.tax / 100));
      std::string method = kMethods[k];
      bool credit = method == "Due";
      double paid = credit ? 0 : amount, due = credit ? amount : 0;
      std::optional<int64_t> customer;
      std::string customer_name = "Walk-in Customer";
      std::optional<std::string> phone;
      if (credit || serial % 4 == 1) {
        size_t who = serial % customers.size();
        customer = customers[who];
        customer_name = kCustomers[who].name;
        phone = kCustomers[who].phone;
      }
      json items = json::array({{{"product_id", p.id},
                                 {"name", p.name},
                                 {"price", p.price},
                                 {"quantity", quantity},
                                 {"unit", "Pcs"},
                                 {"tax_percent", p.tax},
                                 {"hsn_code", ""},
                                 {"discount", 0},
                                 {"total", total}}});
      char inv[32];
      std::snprintf(inv, sizeof inv, "INV-DEMO-%06d", 900000 + serial);
      char time[8];
      std::snprintf(time, sizeof time, "%02d:%02d", 9 + k * 2, (serial * 7) % 60);
      c.run("INSERT INTO orders (store_id, inv_id, client_inv_id, offline_id, customer_id, "
            "customer_name, customer_phone, items, bill_amount, discount, amount, paid, due, "
            "payment_method, date, time, status, user_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {store, inv, inv, inv, customer, customer_name, phone, items.dump(), total, amount,
             paid, due, method, date, time, credit ? "Due" : "Paid", owner,
             date + "T" + time + ":00.000Z"});
      if (customer)
        c.run("UPDATE customers SET total_due = total_due + ?, total_spent = total_spent + ? WHERE "
              "id = ?",
              {due, amount, *customer});
      if (method == "Cash") {
        balance = api::input::cents(balance + paid);
        c.run("INSERT INTO cash_transactions (store_id, user_id, type, reason, amount, balance, "
              "date, "
              "created_at) VALUES (?, ?, 'in', ?, ?, ?, ?, ?)",
              {store, owner, std::string("POS Sale ") + inv, paid, balance, date,
               date + "T" + time + ":00.000Z"});
      }
    }
  }
  c.run("UPDATE stores SET balance = ? WHERE id = ?", {balance, store});
}

} // namespace vesk::cloud::seed
