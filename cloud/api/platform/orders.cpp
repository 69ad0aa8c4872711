// Every store's sales invoices: the list and removal.
#include "storage/platform/orders.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/platform/families.h"
#include "api/platform/list.h"
#include "api/platform/rows.h"

namespace vesk::cloud::api::platform {

namespace {

namespace sp = storage::platform;

// The console's status choices and the stored statuses each stands for: a paid sale is stored
// "Paid", one with a balance owed "Due".
std::vector<std::string> statuses_for(const std::string &choice) {
  // An empty list stands for no choice made. "Completed" widens to two stored statuses, while a
  // choice without a mapping, such as "Refunded", is passed on as it is.
  if (choice.empty())
    return {};
  if (choice == "Completed")
    return {"Completed", "Paid"};
  if (choice == "Pending")
    return {"Pending", "Due"};
  return {choice};
}

http::Response list(Call &call) {
  auto request = read_list(call);
  // read_list gives either the parsed request or a ready answer refusing it, which goes back
  // unchanged.
  if (auto *refusal = std::get_if<http::Response>(&request))
    return *refusal;
  const auto &req = std::get<ListRequest>(request);
  IdFilter store = query_id(call, "store_id");
  if (!store.valid)
    return bad_filter("store_id");
  sp::LedgerFilter filter{store.id, call.query("payment_method"),
                          statuses_for(call.query("status")), std::nullopt};
  auto conn = call.db.connection();
  auto found = sp::list_ledger(*conn, filter, req);
  json data = json::array();
  for (const auto &entry : found.rows)
    data.push_back(order_row(entry));
  // `found.total` is passed on separately from the rows, which is what the answer's total rests on
  // rather than the length of `data`.
  return listed(std::move(data), found.total, req);
}

http::Response remove(Call &call) {
  auto id = call.path_id();
  if (!id)
    return not_found("Invoice");
  // The lookup, the removal and the audit record share one write on the same connection.
  return call.db.write([&](storage::Connection &c) -> http::Response {
    // The entry is read before the removal because the audit text needs its number, amount and
    // store afterwards. A missing entry and a removal that reports false both answer as not found,
    // and neither leaves an audit record.
    auto entry = sp::find_ledger_entry(c, *id);
    if (!entry || !sp::delete_order(c, *id))
      return not_found("Invoice");
    const storage::Order &o = entry->order;
    audit::record(call, c, "INVOICE_DELETED",
                  "Invoice " + o.inv_id + " (#" + std::to_string(o.id) + ") of store '" +
                      entry->store_name + "' for " + entry->store_currency + money::text(o.amount) +
                      " (" + o.payment_method + ", " + o.date + ") deleted",
                  entry->store_id);
    return ok({{"message", "Invoice deleted successfully"}});
  });
}

} // namespace

void add_order_routes(RouteTable &routes) {
  routes.add("GET", "/v1/superadmin/orders", {Access::Operator, list});
  routes.add("DELETE", "/v1/superadmin/orders/:id", {Access::Operator, remove});
}

} // namespace vesk::cloud::api::platform
