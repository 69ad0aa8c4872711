/*
 * Writes demo sales one at a time and, on top of that, a long history of them. write_demo_sale
 * keeps the order, the buyer's totals and the cash drawer in step. write_demo_history first writes
 * the extra customers, then derives each sale from its index and passes it to write_demo_sale. The
 * caller owns the drawer balance and has to store its final value.
 */
#include "seed/demo_history.h"

#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "api/clock.h"
#include "api/money.h"
#include "storage/cash.h"
#include "storage/customers.h"
#include "storage/orders.h"

namespace vesk::cloud::seed {

namespace {

// 20 first names and 15 last names give 300 different full names.
constexpr std::array kFirstNames{"Anil",  "Bina",  "Chetan", "Deepa", "Farhan", "Gita",   "Harish",
                                 "Indu",  "Jatin", "Kavya",  "Lalit", "Mina",   "Naveen", "Oviya",
                                 "Pavan", "Rekha", "Sanjay", "Tara",  "Uday",   "Vani"};
constexpr std::array kLastNames{"Agarwal", "Bose",  "Chopra", "Dutta",  "Gupta",
                                "Joshi",   "Kumar", "Menon",  "Pillai", "Reddy",
                                "Saxena",  "Shah",  "Singh",  "Thomas", "Varma"};
// Taken in turn by order index, so two sales in five are cash and one is on credit.
constexpr std::array kMethods{"Cash", "UPI", "Card", "Cash", "Due"};

std::vector<DemoBuyer> write_customers(storage::Connection &c, int64_t store, int count,
                                       const std::string &now) {
  std::vector<DemoBuyer> out;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The last name changes after each round of first names: i = 21 is "Bina Bose". From i = 300
    // names would repeat, so a number is added, as in "Anil Agarwal 301".
    std::string name = std::string(kFirstNames[i % kFirstNames.size()]) + " " +
                       kLastNames[(i / kFirstNames.size()) % kLastNames.size()];
    if (i >= static_cast<int>(kFirstNames.size() * kLastNames.size()))
      name += " " + std::to_string(i + 1);
    char phone[16];
    // Ten digits, different for each i, and with another start than the demo store's own customers
    // have.
    std::snprintf(phone, sizeof phone, "70%08d", i);
    int64_t id = storage::insert_customer(c, store, {name, phone, "", ""}, now);
    out.push_back({id, name, phone});
  }
  return out;
}

} // namespace

void write_demo_sale(storage::Connection &c, int64_t store, int64_t owner, const DemoSale &sale,
                     int64_t &balance) {
  const DemoProduct &p = *sale.product;
  // total is before tax and becomes bill_amount; amount includes tax and is what gets paid or
  // owed. Two at 4725 with 5 percent are 9450 and 9922.5, rounded to 9923.
  int64_t total = p.price * sale.quantity;
  int64_t amount = std::llround(static_cast<double>(total) * (1 + p.tax / 100));
  bool credit = sale.method == "Due";
  nlohmann::json items = nlohmann::json::array({{{"product_id", p.id},
                                                 {"name", p.name},
                                                 {"price", api::money::to_json(p.price)},
                                                 {"quantity", sale.quantity},
                                                 {"unit", "Pcs"},
                                                 {"tax_percent", p.tax},
                                                 {"hsn_code", ""},
                                                 {"discount", 0},
                                                 {"total", api::money::to_json(total)}}});
  storage::Order order;
  order.inv_id = sale.inv_id, order.client_inv_id = sale.inv_id, order.offline_id = sale.inv_id;
  order.customer_name = sale.buyer ? sale.buyer->name : "Walk-in Customer";
  if (sale.buyer)
    order.customer_id = sale.buyer->id, order.customer_phone = sale.buyer->phone;
  order.items = items.dump(), order.bill_amount = total, order.amount = amount;
  order.paid = credit ? 0 : amount, order.due = credit ? amount : 0;
  order.payment_method = sale.method, order.date = sale.date, order.time = sale.time;
  order.status = credit ? "Due" : "Paid", order.user_id = owner;
  // Built from the sale's own date and time, so the three fields agree; it needs them as
  // YYYY-MM-DD and HH:MM.
  order.created_at = sale.date + "T" + sale.time + ":00.000Z";
  storage::insert_order(c, store, order);
  // order.due is 0 for a paid sale, so that one raises the spend but not the debt.
  if (sale.buyer)
    storage::add_sale_to_customer(c, store, sale.buyer->id, order.due, amount);
  // UPI, card and credit sales leave the drawer alone. balance is raised before the entry is
  // filled, so the entry shows the drawer after the sale, and sales have to be passed in order for
  // the entries to add up.
  if (sale.method == "Cash") {
    balance += amount;
    storage::CashEntry entry;
    entry.user_id = owner, entry.type = "in", entry.reason = "POS Sale " + sale.inv_id;
    entry.amount = amount, entry.balance = balance, entry.date = sale.date;
    entry.created_at = order.created_at;
    storage::insert_cash_entry(c, store, entry);
  }
}

void write_demo_history(storage::Connection &c, int64_t store, int64_t owner,
                        const std::vector<DemoProduct> &products, const DemoHistory &history,
                        int64_t &balance) {
  std::vector<DemoBuyer> customers =
      write_customers(c, store, history.customers, api::clock::now_iso());
  // The customers are written even so; the orders need a product, and the modulo below would
  // divide by zero.
  if (products.empty())
    return;
  // Oldest first, from a year before the demo week up to the day before it.
  for (int i = 0; i < history.orders; ++i) {
    DemoSale sale;
    sale.product = &products[i % products.size()];
    sale.quantity = 1 + i % 4;
    sale.method = kMethods[i % kMethods.size()];
    // A debt needs somebody who owes it, so without customers a credit sale is turned into a UPI
    // one.
    bool credit = sale.method == "Due" && !customers.empty();
    if (sale.method == "Due" && !credit)
      sale.method = "UPI";
    // Credit sales and every third order get a buyer. The factor scatters them over the list: with
    // 1000 customers, order 3 goes to 23757 % 1000 = 757. The product is taken in 64 bits, as it
    // outgrows an int after some 271,000 orders.
    if (!customers.empty() && (credit || i % 3 == 0))
      sale.buyer = customers[(static_cast<int64_t>(i) * 7919) % customers.size()];
    // The quotient runs from 0 to at most 364, so days go from 372 down to no less than 8 and stay
    // clear of the demo week, days 6 to 0. With 1000 orders, order 500 falls 372 - 182 = 190 days
    // back.
    int day = 372 - static_cast<int>(static_cast<int64_t>(i) * 365 / history.orders);
    sale.date = api::clock::days_ago(day);
    char time[8], inv[32];
    std::snprintf(time, sizeof time, "%02d:%02d", 8 + i % 13, (i * 17) % 60);
    std::snprintf(inv, sizeof inv, "INV-HIST-%07d", i + 1);
    sale.time = time, sale.inv_id = inv;
    write_demo_sale(c, store, owner, sale, balance);
  }
}

} // namespace vesk::cloud::seed
