// Customers of a store, their running due and spend, and the payments made against dues.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/engine.h"

namespace vesk::cloud::storage {

struct CustomerFields {
  std::string name, phone, email, address;
};

struct Customer : CustomerFields {
  int64_t id = 0;
  int64_t total_due = 0, total_spent = 0; // minor units
  std::string created_at;
};

struct CustomerFilter {
  std::string search; // part of the name, phone or e-mail, any case
  bool with_due_only = false;
  std::optional<int64_t> changed_after; // only customers changed after this catalogue revision
};

std::vector<Customer> list_customers(Connection &c, int64_t store, const CustomerFilter &filter);
std::optional<Customer> find_customer(Connection &c, int64_t store, int64_t id);
// The store a customer id belongs to, whichever store that is.
std::optional<int64_t> customer_store(Connection &c, int64_t id);
// Whether the customer owes anything or has any sale, which the books still need.
bool customer_in_books(Connection &c, int64_t store, int64_t id);
// The store's first customer with exactly this phone.
std::optional<int64_t> customer_with_phone(Connection &c, int64_t store, const std::string &phone);
int64_t insert_customer(Connection &c, int64_t store, const CustomerFields &fields,
                        const std::string &now);
bool update_customer(Connection &c, int64_t store, int64_t id, const CustomerFields &fields);
// Removes the customer; past orders keep the name and phone they were sold under.
// `now_seconds` dates the customer's tombstone (catalogue_changes.h).
bool delete_customer(Connection &c, int64_t store, int64_t id, int64_t now_seconds);
// Adds a sale to the customer's due and spend.
void add_sale_to_customer(Connection &c, int64_t store, int64_t id, int64_t due, int64_t spent);
void set_customer_due(Connection &c, int64_t store, int64_t id, int64_t due);

struct DuePayment {
  int64_t id = 0;
  int64_t customer_id = 0;
  int64_t amount = 0; // minor units
  std::string payment_method, note;
  std::optional<int64_t> user_id;
  std::string created_at;
};

int64_t insert_due_payment(Connection &c, int64_t store, const DuePayment &payment);
// The newest 1,000 payments.
std::vector<DuePayment> customer_payments(Connection &c, int64_t store, int64_t customer);

} // namespace vesk::cloud::storage
