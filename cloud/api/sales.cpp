// Sales: the counter's checkout, the upload of sales made offline, and the orders list.
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "api/clock.h"
#include "api/families.h"
#include "api/input.h"
#include "api/messages.h"
#include "api/money.h"
#include "api/platform/audit.h"
#include "api/records.h"
#include "api/sale.h"

namespace vesk::cloud::api {

namespace {

// Used when the query gives no readable per_page; a value that is given is held between 1 and
// kMaxPerPage instead.
constexpr int kDefaultPerPage = 500;
constexpr int kMaxPerPage = 1000;
// The 413 message in sync_offline spells this number out, so the two must change together.
constexpr size_t kMaxUploadOrders = 200;

// Gives an empty link when the order holds no phone as text. It reads the stored order, not the
// request, so a repeated checkout gets a link as well.
std::string whatsapp_for(Call &call, storage::Connection &c, const json &order) {
  if (!order["customer_phone"].is_string())
    return "";
  json store = store_record(c, call.store_id());
  return messages::chat_link(call.settings.whatsapp_chat_url, order["customer_phone"],
                             messages::invoice_message(store, order));
}

http::Response checkout(Call &call) {
  auto parsed = sale::read(call.body);
  if (auto *errors = std::get_if<Errors>(&parsed))
    return invalid(*errors);
  const sale::Sale &s = std::get<sale::Sale>(parsed);
  // The number is looked up before the write, outside the store's lock, so the store's round of
  // sales does not wait for it.
  const bool number_free = sale::number_seen_free(*call.db.connection(), call.store_id(), s);
  auto outcome = sale::apply_in_store(call.db, call.store_id(), call.who.user_id, s, number_free);
  if (auto *errors = std::get_if<Errors>(&outcome))
    return invalid(*errors);
  const sale::Applied &applied = std::get<sale::Applied>(outcome);
  json order = sale::order_json(applied, s);
  auto conn = call.db.connection();
  std::string link = whatsapp_for(call, *conn, order);
  return ok({{"message",
              applied.duplicate ? "Order was already recorded." : "Order completed successfully."},
             {"order", std::move(order)},
             {"whatsapp_url", link}});
}

// Accepted orders, new or already stored, are listed in `synced` with the
// ids they were sent with, so the terminal can drop them from its queue.
http::Response sync_offline(Call &call) {
  if (!call.body.contains("orders") || !call.body["orders"].is_array()) {
    Errors errors;
    errors.add("orders", "The orders field must be a list.");
    return invalid(errors);
  }
  if (call.body["orders"].size() > kMaxUploadOrders)
    return fail(413, "At most 200 orders can be uploaded in one request.");
  // Each order as sent, and the sale it is when it is one.
  struct Sent {
    json order;
    std::variant<sale::Sale, Errors> sale;
  };
  std::vector<Sent> sent;
  std::vector<std::string> numbers;
  for (const json &order : call.body["orders"]) {
    Sent &one = sent.emplace_back(Sent{order.is_object() ? order : json::object(), Errors{}});
    if (!order.is_object()) {
      std::get<Errors>(one.sale).add("order", "This is not an order.");
      continue;
    }
    one.sale = sale::read(order);
    if (auto *s = std::get_if<sale::Sale>(&one.sale))
      numbers.push_back(s->invoice);
  }
  // The numbers are looked up before the write, outside the store's lock (see
  // sale::apply_in_store); a number an earlier order of the batch took is looked up inside.
  const std::set<std::string> in_use =
      storage::numbers_in_use(*call.db.connection(), call.store_id(), numbers);
  json synced = json::array(), failed = json::array();
  int created = 0;
  bool first_run = true;
  // One transaction for the whole batch, each order a unit of its own inside it: a refused or
  // failed order leaves nothing behind and stops none of the others, and one commit serves all.
  // A transaction run again after a conflict starts its lists afresh, and looks every number up.
  call.db.write_in_store(call.store_id(), [&](storage::Connection &) {
    synced = json::array(), failed = json::array();
    created = 0;
    const bool looked_up = std::exchange(first_run, false);
    std::set<std::string> taken_here;
    for (const Sent &one : sent) {
      json offline_id = one.order.value("offline_id", json(nullptr));
      auto refuse = [&](const Errors &errors) {
        failed.push_back({{"offline_id", offline_id},
                          {"inv_id", one.order.value("inv_id", json(nullptr))},
                          {"message", invalid(errors).body["message"]},
                          {"errors", errors.fields()}});
      };
      if (auto *errors = std::get_if<Errors>(&one.sale)) {
        refuse(*errors);
        continue;
      }
      const sale::Sale &s = std::get<sale::Sale>(one.sale);
      const bool number_free =
          looked_up && !in_use.contains(s.invoice) && !taken_here.contains(s.invoice);
      taken_here.insert(s.invoice);
      try {
        auto outcome =
            sale::apply_in_store(call.db, call.store_id(), call.who.user_id, s, number_free);
        if (auto *errors = std::get_if<Errors>(&outcome)) {
          refuse(*errors);
          continue;
        }
        const sale::Applied &applied = std::get<sale::Applied>(outcome);
        taken_here.insert(applied.order.inv_id);
        synced.push_back({{"offline_id", offline_id},
                          {"inv_id", applied.order.inv_id},
                          {"id", applied.id()},
                          {"duplicate", applied.duplicate}});
        if (!applied.duplicate)
          ++created;
      } catch (const storage::StorageError &) {
        Errors errors;
        errors.add("order", "The order could not be stored.");
        refuse(errors);
      }
    }
  });
  std::string message = std::to_string(synced.size()) + " offline orders synced";
  // The upload is recorded after its orders, in a transaction of its own: the orders are already
  // committed, and a failed record must not undo them.
  if (!synced.empty() || !failed.empty())
    call.db.write([&](storage::Connection &c) {
      audit::record(call, c, synced.empty() ? "SYNC_FAILED" : "SYNC_SUCCESSFUL",
                    std::to_string(synced.size()) + " synced (" + std::to_string(created) +
                        " new, " + std::to_string(synced.size() - created) + " already stored), " +
                        std::to_string(failed.size()) + " refused");
    });
  return ok({{"message", message},
             {"synced", std::move(synced)},
             {"failed", std::move(failed)},
             {"created", created}});
}

// No value means an unknown word, which the caller refuses, while an empty text means no filter.
// The match is case-sensitive, so "paid" is refused.
std::optional<storage::OrderStatus> status_of(const std::string &text) {
  if (text.empty())
    return storage::OrderStatus::Any;
  if (text == "Paid")
    return storage::OrderStatus::Paid;
  if (text == "Due")
    return storage::OrderStatus::Due;
  return std::nullopt;
}

// The register: orders newest first with the sums of every order the filters match.
http::Response orders(Call &call) {
  storage::OrderFilter filter;
  filter.search = call.query("search");
  filter.date = call.query("date");
  auto status = status_of(call.query("status"));
  if (!status) {
    Errors errors;
    errors.add("status", "The status must be Paid or Due.");
    return invalid(errors);
  }
  filter.status = *status;
  int page = std::max(1, static_cast<int>(input::number(call.query("page")).value_or(1)));
  int per_page = static_cast<int>(input::number(call.query("per_page")).value_or(kDefaultPerPage));
  // The lower bound also keeps the last_page division below from dividing by zero.
  per_page = std::clamp(per_page, 1, kMaxPerPage);
  filter.limit = per_page;
  // The product is widened before multiplying so that it cannot overflow an int. Page 3 at 500 per
  // page starts at offset 1000.
  filter.offset = static_cast<int64_t>(page - 1) * per_page;

  auto conn = call.db.connection();
  storage::OrderPage found = storage::list_orders(*conn, call.store_id(), filter);
  json data = json::array();
  for (const storage::Order &o : found.orders)
    data.push_back(sale::order_json(o));
  const storage::SalesTotals &totals = found.totals;
  // Adding per_page - 1 rounds the division up: 1001 orders at 500 per page give 1500 / 500 = 3
  // pages. With no orders the last page is still 1.
  json paged = {{"data", data},
                {"total", totals.orders},
                {"page", page},
                {"per_page", per_page},
                {"last_page", std::max<int64_t>(1, (totals.orders + per_page - 1) / per_page)}};
  json summary = {{"orders", totals.orders},
                  {"total_amount", money::to_json(totals.amount)},
                  {"total_paid", money::to_json(totals.paid)},
                  {"total_due", money::to_json(totals.due)}};
  return ok({{"orders", std::move(paged)}, {"summary", std::move(summary)}});
}

} // namespace

// The two writes carry the flag for a duplicate rule of their own, because sale::apply() already
// recognises a repeated sale. The service therefore does not put them through its client reference
// handling.
void add_sales_routes(RouteTable &routes) {
  routes.add("POST", "/v1/vendor/pos/checkout", {Access::StoreUser, checkout, kCheckoutBody, true});
  routes.add("POST", "/v1/vendor/pos/sync-offline",
             {Access::StoreUser, sync_offline, kUploadBody, true});
  routes.add("GET", "/v1/vendor/orders", {Access::StoreUser, orders});
}

} // namespace vesk::cloud::api
