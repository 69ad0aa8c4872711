// Expenses: the platform's own and each store's operating costs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/platform/listing.h"

namespace vesk::cloud::storage::platform {

struct Expense {
  int64_t id = 0;
  std::optional<int64_t> store_id; // none: platform-wide
  std::string title;
  int64_t amount = 0; // minor units
  std::string category, note, date;
  std::optional<int64_t> user_id; // who recorded it
  std::string created_at;
  std::optional<std::string> store_name; // joined for answers
};

int64_t insert_expense(Connection &c, const Expense &expense);
std::optional<Expense> find_expense(Connection &c, int64_t id);
bool delete_expense(Connection &c, int64_t id);
// Searched by title, category, note and store name.
Listed<Expense> list_expenses(Connection &c, const ListRequest &request);

} // namespace vesk::cloud::storage::platform
