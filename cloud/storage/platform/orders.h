// Every store's sales invoices, as the operator sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/orders.h"
#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

struct LedgerFilter {
  std::optional<int64_t> store_id;
  std::string payment_method;
  std::vector<std::string> statuses;         // any of these; empty: all
  std::optional<std::string> customer_phone; // exactly this phone
};

struct LedgerEntry {
  Order order;
  int64_t store_id = 0;
  std::string store_name, store_phone, store_currency;
  std::optional<std::string> user_name; // the cashier, a user of the same store
};

// Searched by invoice number, customer name and phone.
Listed<LedgerEntry> list_ledger(Connection &c, const LedgerFilter &filter,
                                const ListRequest &request);
std::optional<LedgerEntry> find_ledger_entry(Connection &c, int64_t id);
bool delete_order(Connection &c, int64_t id);

} // namespace vesk::cloud::storage::platform
