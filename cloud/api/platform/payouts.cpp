// Payouts: a store's administrator asks for part of the store's balance; the platform operator
// approves (the amount leaves the store's cash drawer) or rejects it, once.
#include <set>

#include "api/clock.h"
#include "api/drawer.h"
#include "api/input.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/rows.h"
#include "storage/platform/payouts.h"
#include "storage/stores.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// The user may be gone or unnamed: with an id but no name, "user_id" is still filled while "user"
// is null, so a reader has to handle the two separately.
json payout_row(const sp::Payout &p) {
  return {{"id", p.id},
          {"store_id", p.store_id},
          {"store", store_ref(p.store_id, p.store_name, p.store_currency)},
          {"user_id", p.user_id ? json(*p.user_id) : json(nullptr)},
          {"user", p.user_id && p.user_name ? json{{"id", *p.user_id}, {"name", *p.user_name}}
                                            : json(nullptr)},
          {"amount", money::to_json(p.amount)},
          {"payment_method", p.payment_method},
          {"account_details", p.account_details},
          {"status", p.status},
          {"processed_at", p.processed_at ? json(*p.processed_at) : json(nullptr)},
          {"created_at", p.created_at}};
}

// The wording shared by the audit records of a request, an approval and a rejection. It leaves out
// the status, so it holds before and after a decision.
std::string label(const sp::Payout &p) {
  return "Payout #" + std::to_string(p.id) + " of store '" + p.store_name + "' for " +
         p.store_currency + money::text(p.amount) + " (" + p.payment_method + ")";
}

// A store's request. The amount may not exceed the balance less what is already waiting.
http::Response request_payout(Call &call) {
  const json &b = call.body;
  std::string method = input::text(b, "payment_method"),
              account = input::text(b, "account_details");
  auto amount = money::field(b, "amount");
  Errors errors;
  // All three fields are checked before answering, so the store sees every problem at once. Past
  // the return below, `amount` is known to hold a value above 0.
  if (!amount || *amount <= 0)
    errors.add("amount", "The amount must be above 0 and at most 1e12.");
  if (method.empty() || method.size() > 64)
    errors.add("payment_method", "The payout channel is required (at most 64 characters).");
  if (account.empty() || account.size() > 500)
    errors.add("account_details", "The account details are required (at most 500 characters).");
  if (!errors.empty())
    return invalid(errors);
  // The store comes from the call and not from the body, so a request cannot name another store.
  int64_t store = call.store_id();
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // Waiting payouts have not left the balance yet, so they are taken off here. With a balance of
    // 500 and 300 waiting, 200 is available: a request for 200 passes and one for 250 is refused.
    // Reading and inserting in the same write keeps the check tied to the row it allows.
    int64_t available = storage::store_balance(c, store) - sp::pending_payouts(c, store);
    if (*amount > available) {
      Errors over;
      // The available amount can be negative when the balance has fallen below what is waiting;
      // the message then shows 0.
      over.add("amount", "The amount is above the store's available balance of " +
                             money::text(std::max<int64_t>(available, 0)) + ".");
      return invalid(over);
    }
    sp::Payout payout;
    payout.store_id = store, payout.user_id = call.who.user_id, payout.amount = *amount;
    payout.payment_method = method, payout.account_details = account;
    payout.created_at = clock::now_iso();
    // Read back after the insert, because the answer and the audit text need the id and the
    // store's name and currency, which `payout` was never given.
    auto stored = sp::find_payout(c, sp::insert_payout(c, payout));
    audit::record(call, c, "PAYOUT_REQUESTED", label(*stored) + " requested", store);
    return created({{"payout", payout_row(*stored)}, {"message", "Payout requested successfully"}});
  });
}

http::Response list(Call &call) {
  auto request = read_list(call);
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  auto conn = call.db.connection();
  auto found = sp::list_payouts(*conn, {call.query("status")}, req);
  json data = json::array();
  for (const sp::Payout &payout : found.rows)
    data.push_back(payout_row(payout));
  return listed(std::move(data), found.total, req);
}

http::Response set_status(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Payout");
  std::string status = input::text(call.body, "status");
  // The match is exact, so "approved" in lower case is refused. "Pending" is refused as well: a
  // decision cannot be set back through this route.
  if (status != "Approved" && status != "Rejected") {
    Errors errors;
    errors.add("status", "The status must be Approved or Rejected.");
    return invalid(errors);
  }
  // The status is read in the same write that settles the payout, so the check for "Pending" and
  // the change belong together. A second decision finds the status already changed, answers 409
  // and leaves the drawer alone.
  return call.db.write([&](storage::Connection &c) -> http::Response {
    auto payout = sp::find_payout(c, *id);
    if (!payout)
      return not_found("Payout");
    if (payout->status != "Pending")
      return fail(409, "This payout has already been processed (" + payout->status + ").");
    if (status == "Approved") {
      // A payout is paid from the drawer, so it never takes more than the drawer holds.
      if (drawer::balance(c, payout->store_id) < payout->amount)
        return fail(409, "The store's balance is below this payout.");
      // Only an approval moves money. The "out" entry is made in the same write as the settling
      // below, so the drawer and the payout's status change together; a rejection goes straight to
      // the settling.
      drawer::record(c, payout->store_id, call.who.user_id, "out",
                     "Payout #" + std::to_string(*id) + " (" + payout->payment_method + ")",
                     payout->amount, clock::today());
    }
    sp::settle_payout(c, *id, status, call.who.user_id, clock::now_iso());
    audit::record(call, c, status == "Approved" ? "PAYOUT_APPROVED" : "PAYOUT_REJECTED",
                  label(*payout) + " " + (status == "Approved" ? "approved" : "rejected"),
                  payout->store_id);
    // `payout` still holds the row as it was before settling, so the answer reads it again to
    // carry the new status and processing time.
    return ok({{"payout", payout_row(*sp::find_payout(c, *id))},
               {"message", "Payout marked as " + status}});
  });
}

} // namespace

void add_payout_routes(RouteTable &routes) {
  routes.add("POST", "/v1/vendor/payouts", {Access::StoreAdmin, request_payout});
  routes.add("GET", "/v1/superadmin/payouts", {Access::Operator, list});
  routes.add("PUT", "/v1/superadmin/payouts/:id/status", {Access::Operator, set_status});
}

} // namespace vesk::cloud::api::platform
