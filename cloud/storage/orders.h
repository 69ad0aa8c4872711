// Sales orders of a store.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct Order {
  int64_t id = 0;
  std::string inv_id;        // the number stored (unique in the store)
  std::string client_inv_id; // the number the terminal sent
  std::string offline_id;
  std::optional<int64_t> customer_id;
  std::string customer_name;
  std::optional<std::string> customer_phone;
  std::string items = "[]"; // JSON array text of the cart lines
  int64_t bill_amount = 0, discount = 0, amount = 0, paid = 0, due = 0; // minor units
  std::string payment_method, date, time, status;
  std::optional<int64_t> user_id;
  std::string created_at;
};

// An order from a row holding the columns of the orders table under their own names.
Order read_order(const Rows &row);

// What the store holds under a sale's terminal number: the stored order of the same sale (same
// terminal number, amount, date and time), and whether an order is stored under the number.
struct NumberUse {
  std::optional<int64_t> same_sale;
  bool taken = false;
};
NumberUse number_use(Connection &c, int64_t store, const std::string &client_inv_id, int64_t amount,
                     const std::string &date, const std::string &time);
bool invoice_taken(Connection &c, int64_t store, const std::string &inv_id);
// Those of `numbers` that an order of the store is stored under or was sent with.
std::set<std::string> numbers_in_use(Connection &c, int64_t store,
                                     const std::vector<std::string> &numbers);
// The next suffix number for another sale sent with this terminal number: 2, then 3, ...
int64_t next_invoice_suffix(Connection &c, int64_t store, const std::string &client_inv_id);
// Inserts the order (its id is ignored), run later (Connection::insert_later): answers where its
// new id will be.
std::shared_ptr<const int64_t> insert_order(Connection &c, int64_t store, const Order &order);
std::optional<Order> find_order(Connection &c, int64_t store, int64_t id);

// Payment status of an order: "Paid" (nothing left owing) or "Due" (a due above 0).
enum class OrderStatus { Any, Paid, Due };

struct OrderFilter {
  std::string search; // part of the number, customer name or phone, any case
  OrderStatus status = OrderStatus::Any;
  std::string date; // the order's own date, YYYY-MM-DD
  int64_t limit = 500, offset = 0;
};

// What orders add up to. A sale's amount is its net total (`amount`: the bill after discount,
// tax included), what was paid and what is left owing.
struct SalesTotals {
  int64_t orders = 0;
  int64_t amount = 0, paid = 0, due = 0; // minor units
};
SalesTotals sales_totals(Connection &c, int64_t store, const OrderFilter &filter);

struct OrderPage {
  SalesTotals totals; // of all matching orders, across all pages
  std::vector<Order> orders;
};
// Newest first.
OrderPage list_orders(Connection &c, int64_t store, const OrderFilter &filter);
// The customer's newest 1,000 orders.
std::vector<Order> customer_orders(Connection &c, int64_t store, int64_t customer);

} // namespace vesk::cloud::storage
