// Expenses: recorded for the platform as a whole or for one store, and deleted.
#include "storage/platform/expenses.h"
#include "api/clock.h"
#include "api/input.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/rows.h"
#include "storage/stores.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// The store object needs both an id and a name. An expense whose store name is not available still
// shows its store_id, with store as null.
json expense_row(const sp::Expense &e) {
  return {
      {"id", e.id},
      {"title", e.title},
      {"amount", money::to_json(e.amount)},
      {"category", e.category},
      {"note", e.note},
      {"date", e.date},
      {"store_id", e.store_id ? json(*e.store_id) : json(nullptr)},
      {"store", e.store_id && e.store_name ? store_ref(*e.store_id, *e.store_name) : json(nullptr)},
      {"created_at", e.created_at}};
}

// The wording the audit trail uses for an expense, such as: Expense 'Rent' (#7) of 1200.00 dated
// 2024-01-31 (platform).
std::string label(const sp::Expense &e) {
  return "Expense '" + e.title + "' (#" + std::to_string(e.id) + ") of " + money::text(e.amount) +
         " dated " + e.date + (e.store_name ? " for store '" + *e.store_name + "'" : " (platform)");
}

http::Response list(Call &call) {
  auto request = read_list(call);
  // read_list() gives either a usable request or a finished refusal, which must be returned before
  // the request is taken out.
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  auto conn = call.db.connection();
  auto found = sp::list_expenses(*conn, req);
  json data = json::array();
  for (const sp::Expense &expense : found.rows)
    data.push_back(expense_row(expense));
  return listed(std::move(data), found.total, req);
}

// Reads and checks the whole body before it opens a write. Errors are gathered, so one answer
// names every field that failed these checks; whether the store exists can only be told later,
// inside the write.
http::Response create(Call &call) {
  const json &b = call.body;
  sp::Expense e;
  e.title = input::text(b, "title");
  e.category = input::text(b, "category");
  e.note = input::text(b, "note");
  e.date = input::text(b, "date");
  // Defaults go in before the checks, so a blank category or date passes them as General or today.
  if (e.category.empty())
    e.category = "General";
  if (e.date.empty())
    e.date = clock::today();
  auto amount = money::field(b, "amount");
  input::Reference store = input::reference(b, "store_id");
  Errors errors;
  if (e.title.empty() || e.title.size() > 255)
    errors.add("title", "The title is required (at most 255 characters).");
  // money::field() already refuses negative and oversized amounts but lets zero through. The test
  // is on minor units, so 0.004, which rounds to 0, is refused as well.
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be above 0 and at most 1e12.");
  if (e.category.size() > 100)
    errors.add("category", "The category is too long.");
  if (e.note.size() > 2000)
    errors.add("note", "The note is too long.");
  if (!clock::valid_date(e.date))
    errors.add("date", "The date must be YYYY-MM-DD.");
  if (store.present && !store.valid)
    errors.add("store_id", "The selected store does not exist.");
  if (!errors.empty())
    return invalid(errors);
  // Only reached without errors, which proves that amount holds a value.
  e.amount = *amount;
  if (store.present)
    e.store_id = store.id;
  e.user_id = call.who.user_id;
  e.created_at = clock::now_iso();
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Checked in the same write as the insert, so the answer and the stored row rest on one view
    // of the store.
    if (e.store_id && !storage::find_store(c, *e.store_id)) {
      Errors missing;
      missing.add("store_id", "The selected store does not exist.");
      return invalid(missing);
    }
    // The row is read back because e has neither the new id nor the store's name, and both the
    // audit text and the answer use them.
    auto stored = sp::find_expense(c, sp::insert_expense(c, e));
    audit::record(call, c, "EXPENSE_CREATED", label(*stored) + " recorded", e.store_id);
    return created(
        {{"expense", expense_row(*stored)}, {"message", "Expense recorded successfully"}});
  });
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Expense");
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Fetched before the delete, since the audit entry still needs the title, amount and store
    // afterwards.
    auto expense = sp::find_expense(c, *id);
    // A delete that removes nothing is answered as not found and leaves no audit entry.
    if (!expense || !sp::delete_expense(c, *id))
      return not_found("Expense");
    audit::record(call, c, "EXPENSE_DELETED", label(*expense) + " deleted", expense->store_id);
    return ok({{"message", "Expense deleted successfully"}});
  });
}

} // namespace

void add_expense_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/expenses", {Access::Operator, list});
  routes.add("POST", "/v1/superadmin/expenses", {Access::Operator, create});
  routes.add("DELETE", "/v1/superadmin/expenses/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
