// Payout requests: a store asks for part of its balance, the operator approves or rejects once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

struct Payout {
  int64_t id = 0, store_id = 0;
  std::optional<int64_t> user_id; // the store user who asked
  int64_t amount = 0;             // minor units
  std::string payment_method, account_details;
  std::string status = "Pending"; // "Pending", "Approved" or "Rejected"
  std::optional<int64_t> processed_by;
  std::optional<std::string> processed_at;
  std::string created_at;
  // Joined for answers.
  std::string store_name, store_currency;
  std::optional<std::string> user_name;
};

struct PayoutFilter {
  std::string status;
};

int64_t insert_payout(Connection &c, const Payout &payout);
std::optional<Payout> find_payout(Connection &c, int64_t id);
// The sum of the store's payouts still waiting, in minor units.
int64_t pending_payouts(Connection &c, int64_t store);
// Moves a pending payout to `status`; false when it is not pending (or not there).
bool settle_payout(Connection &c, int64_t id, const std::string &status, int64_t operator_id,
                   const std::string &now);
// Searched by store name, requester, channel and account details.
Listed<Payout> list_payouts(Connection &c, const PayoutFilter &filter, const ListRequest &request);

} // namespace vesk::cloud::storage::platform
